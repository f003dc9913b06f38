// In-game test assertions: a run counter and a pass counter for the whole process, a log line per
// failed assertion, and a summary (logged, and shown in a message box when something failed).
// Engine thread only.
#pragma once

// Counts a run and, when ok, a pass; a failure logs "file(line): function() 测试出错 ■, ■test N, pass M■".
void __VV_TEST_ASSERT(const char* file, int line, const char* function, bool ok);
// Logs "断言结果★  RUN n, PASS m, ★★" followed by "完美通过★★  ★" or, after a message box titled
// "测试没有通过", by "发现错误 k 个★" with the number of failures.
void __VV_TEST_RESULT();
