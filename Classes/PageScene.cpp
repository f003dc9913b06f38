// The scene pattern's log line (PageScene.h).
#include "Classes/PageScene.h"

void logSceneCreated(const char* name) {
    __VVLOG2("\xA1\xEF\xB4\xB4\xBD\xA8\xB3\xA1\xBE\xB0\xA1\xEF %s\n", name);
}
