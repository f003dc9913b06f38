// The current codec settings; see CodecSettings.h.
#include "framework/core/CodecSettings.h"

namespace {

VVCodecSettings currentSettings = kVVCodecDefaults;

}  // namespace

const VVCodecSettings& vv_codecSettings() {
    return currentSettings;
}

void vv_codecSetSettings(const VVCodecSettings& settings) {
    currentSettings = settings;
}
