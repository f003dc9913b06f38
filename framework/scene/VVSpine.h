// VVSpine: the framework's skeletal-animation node, reduced to what its queries need. It reads the
// skeleton's JSON file (VVSpineData.h) for its animations, skins and events and keeps the state of its
// animation tracks (what plays, for how long, what is queued, which skin is chosen), calling back for
// the events the tracks pass. It draws nothing: meshes and attachments are not read, and the atlas
// file is only checked for.
//
// Tracks follow Spine's rules without mixing: setAnimation replaces a track's animation and clears
// its queue; addAnimation queues one that starts `delay` seconds after the start of the entry before
// it, or, for delay <= 0, that entry's duration (for a looping entry that plays now, its next loop
// end) plus delay; on an empty track it starts after delay. An animation that does not loop holds
// its end until replaced. A step longer than a loop fires each event of the loop once.
//
// File names are GBK, as every text of the framework. Bad input (a missing, oversized or broken skeleton
// file, unknown names, a track outside 0..kMaxTracks - 1) shows a message box titled "VVSpine" and leaves the
// node empty or unchanged; it never fails to construct. Starts at the centre of the visible area; its content
// size is the skeleton's size times the scale. Engine thread only.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "framework/scene/VVRectHintSlot.h"
#include "framework/scene/VVSpineData.h"

class VVSpine : public engine::Node {
public:
    static constexpr int kMaxTracks = 16;
    // (node, track, event)
    using EventCallback = std::function<void(VVSpine*, int, const VVSpineEvent&)>;

    // A scale that is not a positive finite number gives a message and 1. Use through autorelease()
    // or create().
    VVSpine(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    static VVSpine* create(const std::string& skeletonFile, const std::string& atlasFile, float scale);

    // [SECTION] Queries
    bool isLoaded() const { return loaded_; }  // the skeleton file was read
    bool hasAnimation(const std::string& name) const { return info_.findAnimation(name) != nullptr; }
    bool hasSkin(const std::string& name) const { return info_.hasSkin(name); }
    std::vector<std::string> getAnimations() const;  // in file order
    std::vector<std::string> getSkins() const { return info_.skins; }
    // The events keyed in the animation, by time; empty for an unknown animation.
    std::vector<std::string> getEvents(const std::string& animation) const;
    std::map<std::string, float> getAnimationsTime() const;  // animation -> duration in seconds
    const VVSpineInfo& getSpineInfo() const { return info_; }
    const VVSpineSkeleton& getSpineSkeleton() const { return info_.skeleton; }

    // [SECTION] Control
    // restart: start again when this animation already plays on the track (else it plays on and
    // only takes the new loop flag).
    void setAnimation(int track, const std::string& name, bool loop, bool restart);
    void addAnimation(int track, const std::string& name, bool loop, float delay);
    // "" goes back to the skeleton's default look.
    void setSkin(const std::string& name);
    const std::string& getSkin() const { return skin_; }
    // The animation a track plays ("" when none) and its time in seconds (below 0 while delayed).
    std::string getCurrentAnimation(int track) const;
    float getTrackTime(int track) const;
    void clearTracks();
    void setEventCallback(EventCallback callback) { onEvent_ = std::move(callback); }

    // A debug hint naming this file and line (when the file is not empty and the line not 0).
    void assignFileLine(const std::string& file, int line) {
        rectHint_.assignFileLine("VVSpine", this, file, line);
    }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    struct Entry {
        const VVSpineAnimation* animation = nullptr;
        bool loop = false;
        float startAt = 0;  // queued: seconds after the start of the entry before it
    };
    struct Track {
        Entry current;          // animation null: the track is empty
        double time = 0;        // seconds since the current entry started
        double firedUpTo = 0;   // the events up to this time have fired ...
        bool firedNone = true;  // ... unless none has yet for the current entry
        std::deque<Entry> queue;
        unsigned changes = 0;  // grows with every call that changes the track
    };

    Track* trackAt(int track, const char* action);
    const VVSpineAnimation* animationNamed(const std::string& name, const char* action) const;
    static void start(Track& track, Entry entry, double time);
    // Fires the events of the current entry up to `until`; false when a callback changed the track.
    bool fireEvents(int index, Track& track, double until);

    VVSpineInfo info_;
    bool loaded_ = false;
    std::string skin_;
    std::array<Track, kMaxTracks> tracks_{};
    EventCallback onEvent_;
    VVRectHintSlot rectHint_;
};
