// Debug switches the framework consults. On this platform there is no debugger query, no system-font
// mode and no Ctrl key at start, so all three answer false.
#pragma once

bool vv_dbgIsDebuggerPresent();    // vv_osIsDebuggerPresent()
bool vv_dbgIsSystemFontEnabled();  // false
bool vv_dbgIsBootupWithCtrl();     // vv_osIsCtrlDown() at the first call, remembered
