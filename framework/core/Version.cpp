// The version check; texts are GBK.
#include "framework/core/Version.h"

#include "engine/director/Director.h"
#include "framework/util/MsgBox.h"

void vv_checkVersion(int major, int minor) {
    if (major == VV_VERSION_MAJOR && minor == VV_VERSION_MINOR) return;
    // GBK title "头文件和库文件不匹配", text "头文件和库文件不匹配；库 = v%d.%d, 头文件 = v%d.%d"
    vv_msgBox("\xCD\xB7\xCE\xC4\xBC\xFE\xBA\xCD\xBF\xE2\xCE\xC4\xBC\xFE\xB2\xBB\xC6\xA5\xC5\xE4",
              "\xCD\xB7\xCE\xC4\xBC\xFE\xBA\xCD\xBF\xE2\xCE\xC4\xBC\xFE\xB2\xBB\xC6\xA5\xC5\xE4\xA3\xBB"
              "\xBF\xE2 = v%d.%d, \xCD\xB7\xCE\xC4\xBC\xFE = v%d.%d",
              VV_VERSION_MAJOR, VV_VERSION_MINOR, major, minor);
    engine::Director::getInstance()->end();
}
