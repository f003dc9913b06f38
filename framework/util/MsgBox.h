// Message boxes for developers' errors (a missing INI key, a bad level file ...): the text is formatted,
// converted to wide text and shown through vv_osMsgBox: on stderr, and in the desktop game's window
// also in a dialog that waits until it is closed. The caller goes on with an empty or zero value.
#pragma once

// GBK title, format and arguments; the text is at most 4095 characters.
void vv_msgBox(const char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same with UTF-8 title, format and arguments.
void vv_msgBoxUTF8(const char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));
