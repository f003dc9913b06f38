/*
 * Converts descriptions into timelines and keeps them for the whole process. add looks for an
 * equal description first and converts only a new one, filing it in two maps joined by the
 * generated name: one leads from description to name, the other from name to data.
 */
#include "framework/scene/VVArmatureData.h"

#include <algorithm>
#include <cstdio>

namespace {

struct Store {
    std::map<VVArmatureInfo, std::string> names;
    std::map<std::string, VVArmatureData> data;
    int counter = 0;
};

Store& store() {
    static Store instance;
    return instance;
}

}  // namespace

std::size_t VVArmatureMovementData::displayAt(int frame) const {
    // Finds the first display that starts after the frame and steps back one. With starts 0, 3 and
    // 7, frame 3 stops at the 7 and gives index 1.
    auto after = std::upper_bound(displays.begin(), displays.end(), frame,
                                  [](int f, const VVArmatureDisplayData& d) { return f < d.startFrame; });
    return after == displays.begin() ? 0 : static_cast<std::size_t>(after - displays.begin() - 1);
}

VVArmatureData VVArmatureData::fromInfo(const VVArmatureInfo& info, const std::string& dataName) {
    VVArmatureData data;
    data.name = dataName;
    data.frameRate = info.frameRate;
    for (const auto& [animation, source] : info.animations) {
        VVArmatureMovementData movement;
        movement.frames = source.frames;
        movement.loop = source.loop;
        movement.events = source.events;
        const int count = static_cast<int>(source.images.size());
        for (int i = 0; i < count; ++i) {
            const int start = VVArmatureInfo::imageStartFrame(source, i);
            // Drops an image that gets no frame, which keeps the start frames strictly rising for
            // the search in displayAt. Three images over 2 frames start at 0, 1 and 1, so the
            // middle one is left out.
            if (start < VVArmatureInfo::imageStartFrame(source, i + 1))
                movement.displays.push_back({source.images[static_cast<std::size_t>(i)], start});
        }
        data.movements.emplace(animation, std::move(movement));
    }
    return data;
}

std::string VVArmatureDataStore::add(const VVArmatureInfo& info) {
    Store& s = store();
    if (auto it = s.names.find(info); it != s.names.end()) return it->second;
    char name[64];
    std::snprintf(name, sizeof name, "__%03d_vv_armatureinfo", s.counter++);
    s.names.emplace(info, name);
    s.data.emplace(name, VVArmatureData::fromInfo(info, name));
    return name;
}

const VVArmatureData* VVArmatureDataStore::find(const std::string& name) {
    const Store& s = store();
    auto it = s.data.find(name);
    return it == s.data.end() ? nullptr : &it->second;
}
