// What VVSpine knows of a skeleton: the parts of a Spine skeleton JSON file that the queries answer
// (its skeleton section, bone, slot and skin names, event definitions, and each animation's duration
// and keyed events), read with nlohmann::json. Meshes, attachments and poses are not read.
//
// Format: Spine's JSON export, both skin layouts (an object of skins up to 3.7, an array of named
// skins from 3.8). An animation lasts until its latest key: the largest "time" in any of its
// timelines, however deep (keys without a time are at 0). Parts of the wrong type are left out and
// listed in `problems`; text that is not JSON, or whose top is not an object, is refused with the
// parser's reason. Limits: kMaxBytes of text; timelines are searched kMaxDepth levels deep.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct VVSpineEvent {
    float time = 0;  // seconds into the animation
    std::string name;
};

struct VVSpineAnimation {
    std::string name;
    float duration = 0;                // seconds
    std::vector<VVSpineEvent> events;  // by time; equal times in file order
};

struct VVSpineSkeleton {
    std::string hash, version;    // "hash" and "spine" of the skeleton section; "" when absent
    float width = 0, height = 0;  // the skeleton section's size times the node's scale
    float scale = 1;
    std::vector<std::string> bones, slots;
    std::vector<std::string> eventNames;  // the events the skeleton defines
};

struct VVSpineInfo {
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 8;

    VVSpineSkeleton skeleton;
    std::vector<VVSpineAnimation> animations;  // in file order
    std::vector<std::string> skins;            // in file order

    const VVSpineAnimation* findAnimation(const std::string& name) const;
    bool hasSkin(const std::string& name) const;

    // Reads the JSON text. False (out left empty) with the reason in `error` when the text is
    // refused; true otherwise, with a line in `problems` for each part left out.
    static bool read(const std::string& json, float scale, VVSpineInfo& out, std::string& error,
                     std::vector<std::string>& problems);
};
