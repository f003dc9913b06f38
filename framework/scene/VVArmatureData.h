// The armature data a VVArmature plays: a VVArmatureInfo turned into timelines (for each animation,
// the frame each image starts at and the events by frame), and the process-wide store that keeps
// them under generated names.
//
// The store maps descriptions (ordered by VVArmatureInfo::compare) to names: an equal description
// gets the name it had; a new one gets "__%03d_vv_armatureinfo" with a counter from 0. Entries live
// until the process ends, so pointers to them stay valid. Engine thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/scene/VVArmatureInfo.h"

struct VVArmatureDisplayData {
    std::string image;
    int startFrame = 0;
};

struct VVArmatureMovementData {
    int frames = 1;
    bool loop = true;
    std::vector<VVArmatureDisplayData> displays;  // by start frame; images of no frame are left out
    std::map<int, std::string> events;            // frame -> event name

    // The display shown at a frame (0 .. frames - 1).
    std::size_t displayAt(int frame) const;
};

struct VVArmatureData {
    static constexpr const char* FORMAT_VERSION = "1.5.0.0";

    std::string name;                      // the generated name it is registered under
    std::string version = FORMAT_VERSION;  // the data format the description is converted to
    float frameRate = VVArmatureInfo::kDefaultFrameRate;
    std::map<std::string, VVArmatureMovementData> movements;  // by animation name

    static VVArmatureData fromInfo(const VVArmatureInfo& info, const std::string& name);
};

class VVArmatureDataStore {
public:
    // The name the description is registered under, registering it first when it is new.
    static std::string add(const VVArmatureInfo& info);
    // Null when nothing is registered under the name.
    static const VVArmatureData* find(const std::string& name);
};
