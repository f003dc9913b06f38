// Step timers for measuring start-up by hand: each call logs (through __VVLOG with the caller's file
// and line) the milliseconds since the last reset, big step and small step, then restarts its timers.
// They act only while a debugger is present (vv_dbgIsDebuggerPresent), so never on this platform.
// Engine thread only.
#pragma once

void __vv_timeDebugReset(const char* file, int line);      // restarts all three timers
void __vv_timeDebugBigStep(const char* file, int line);    // restarts the big and the small step
void __vv_timeDebugSmallStep(const char* file, int line);  // restarts the small step
// true closes the timers (they stop logging), false opens them again.
void __vv_timeDebugClose(bool closed);
