// Message boxes: vv_vformat, then GBK or UTF-8 to wide, then vv_osMsgBox.
#include "framework/util/MsgBox.h"

#include <cstdarg>
#include <string>

#include "framework/util/OsServices.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

void vv_msgBox(const char* title, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Only the message goes through the formatter; a percent sign in the title is shown as it
    // stands. A null title becomes an empty one.
    const std::string text = vv_vformat(format, args);
    va_end(args);
    vv_osMsgBox(vv_gbkToWchar(title != nullptr ? title : ""), vv_gbkToWchar(text));
}

void vv_msgBoxUTF8(const char* title, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vv_vformat(format, args);
    va_end(args);
    // Title and text are both decoded as UTF-8, so a GBK title must not be passed here.
    vv_osMsgBox(vv_utf8ToWchar(title != nullptr ? title : ""), vv_utf8ToWchar(text));
}
