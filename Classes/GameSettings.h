// The game's hand-over of its share and advertising settings to the framework (vv_callback), taken from
// the online settings' [identity] section (Classes/vvos/OnlineSettings.h). The framework calls it once,
// the first time the settings are needed. Engine thread only.
#pragma once

void vv_callback();
