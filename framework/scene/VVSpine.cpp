/*
 * Loads a skeleton's description once, in the constructor, and then runs animation tracks over it
 * as clocks. setAnimation and addAnimation put entries on a track, update moves its time on and
 * hands over from one queued entry to the next, and fireEvents reports the events passed on the
 * way. The entries point into info_.animations, so that list must stay as loaded while tracks use
 * it. A callback may call back into the node; each track's change counter tells the running update
 * that this happened.
 */
#include "framework/scene/VVSpine.h"

#include <algorithm>
#include <cmath>

#include "engine/services/FileUtils.h"
#include "framework/util/MsgBox.h"
#include "framework/util/ScreenMetrics.h"
#include "framework/util/TextEncoding.h"

namespace {

constexpr const char* kTitle = "VVSpine";
constexpr std::size_t kProblemsShown = 5;

// The problems as one line: the first few, then how many more.
std::string listed(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i)
        text += (i ? "; " : "") + problems[i];
    if (problems.size() > kProblemsShown)
        text += "; and " + std::to_string(problems.size() - kProblemsShown) + " more";
    return text;
}

}  // namespace

VVSpine::VVSpine(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    // Placed before the file checks, whose early returns leave an empty node that is still
    // centred.
    setPosition(vv_vsAt(0.5f, 0.5f));
    if (!(std::isfinite(scale) && scale > 0)) {
        vv_msgBox(kTitle, "skeleton '%s': scale %g is not a positive number; 1 is used", skeletonFile.c_str(),
                  static_cast<double>(scale));
        scale = 1;
    }
    info_.skeleton.scale = scale;
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(vv_gbkToUtf8(skeletonFile))) {
        vv_msgBox(kTitle, "skeleton file '%s' not found", skeletonFile.c_str());
        return;
    }
    std::string error;
    std::vector<std::string> problems;
    if (!VVSpineInfo::read(files.getStringFromFile(vv_gbkToUtf8(skeletonFile)), scale, info_, error,
                           problems)) {
        vv_msgBox(kTitle, "skeleton file '%s' is refused: %s", skeletonFile.c_str(), error.c_str());
        // read cleared info_ before refusing the text, so the scale is put back.
        info_.skeleton.scale = scale;
        return;
    }
    loaded_ = true;
    if (!problems.empty())
        vv_msgBox(kTitle, "skeleton file '%s': left out: %s", skeletonFile.c_str(), listed(problems).c_str());
    if (!files.isFileExist(vv_gbkToUtf8(atlasFile)))
        vv_msgBox(kTitle, "atlas file '%s' not found", atlasFile.c_str());
    setContentSize({info_.skeleton.width, info_.skeleton.height});
}

VVSpine* VVSpine::create(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    auto* spine = new VVSpine(skeletonFile, atlasFile, scale);
    spine->autorelease();
    return spine;
}

// [SECTION] Queries

std::vector<std::string> VVSpine::getAnimations() const {
    std::vector<std::string> names;
    for (const VVSpineAnimation& animation : info_.animations) names.push_back(animation.name);
    return names;
}

std::vector<std::string> VVSpine::getEvents(const std::string& animation) const {
    std::vector<std::string> names;
    if (const VVSpineAnimation* found = info_.findAnimation(animation))
        for (const VVSpineEvent& event : found->events) names.push_back(event.name);
    return names;
}

std::map<std::string, float> VVSpine::getAnimationsTime() const {
    std::map<std::string, float> times;
    for (const VVSpineAnimation& animation : info_.animations)
        times.emplace(animation.name, animation.duration);
    return times;
}

// [SECTION] Control

VVSpine::Track* VVSpine::trackAt(int track, const char* action) {
    if (track >= 0 && track < kMaxTracks) return &tracks_[static_cast<std::size_t>(track)];
    vv_msgBox(kTitle, "%s: track %d is outside 0..%d", action, track, kMaxTracks - 1);
    return nullptr;
}

const VVSpineAnimation* VVSpine::animationNamed(const std::string& name, const char* action) const {
    const VVSpineAnimation* animation = info_.findAnimation(name);
    if (!animation) vv_msgBox(kTitle, "%s: no animation '%s'", action, name.c_str());
    return animation;
}

// A time below 0 is a delay still to run; one above 0 is the part of a step left over from the
// entry before. firedNone lets an event at time 0 fire.
void VVSpine::start(Track& track, Entry entry, double time) {
    track.current = entry;
    track.time = time;
    track.firedUpTo = 0;
    track.firedNone = true;
}

void VVSpine::setAnimation(int track, const std::string& name, bool loop, bool restart) {
    Track* t = trackAt(track, "setAnimation");
    const VVSpineAnimation* animation = animationNamed(name, "setAnimation");
    if (!t || !animation) return;
    ++t->changes;
    t->queue.clear();
    if (!restart && t->current.animation == animation) {
        t->current.loop = loop;
        return;
    }
    start(*t, {animation, loop, 0}, 0);
}

void VVSpine::addAnimation(int track, const std::string& name, bool loop, float delay) {
    Track* t = trackAt(track, "addAnimation");
    const VVSpineAnimation* animation = animationNamed(name, "addAnimation");
    if (!t || !animation) return;
    ++t->changes;
    if (!std::isfinite(delay)) delay = 0;
    if (!t->current.animation) {
        // A delay of 2 starts the clock at -2, and no event fires until it reaches 0.
        start(*t, {animation, loop, 0}, -std::max(0.0f, delay));
        return;
    }
    double startAt = delay;
    // Here the start is counted from the end of the entry before. A playing loop of 2 seconds at
    // time 5 ends its pass at 2 * (2 + 1) = 6, so a delay of -0.5 gives 5.5. An entry still
    // waiting in the queue counts as one pass, looping or not.
    if (delay <= 0) {
        const bool playing = t->queue.empty();
        const Entry& before = playing ? t->current : t->queue.back();
        const double duration = before.animation->duration;
        double end = duration;
        if (playing && before.loop && duration > 0 && t->time > 0)
            end = duration * (std::floor(t->time / duration) + 1);
        startAt = end + delay;
    }
    t->queue.push_back({animation, loop, static_cast<float>(std::max(0.0, startAt))});
}

void VVSpine::setSkin(const std::string& name) {
    if (!name.empty() && !info_.hasSkin(name)) {
        vv_msgBox(kTitle, "setSkin: no skin '%s'", name.c_str());
        return;
    }
    skin_ = name;
}

std::string VVSpine::getCurrentAnimation(int track) const {
    if (track < 0 || track >= kMaxTracks) return "";
    const Entry& entry = tracks_[static_cast<std::size_t>(track)].current;
    return entry.animation ? entry.animation->name : "";
}

// The time is not wrapped at the loop end: a loop of 2 seconds in the middle of its third pass
// gives 5.
float VVSpine::getTrackTime(int track) const {
    if (track < 0 || track >= kMaxTracks) return 0;
    return static_cast<float>(tracks_[static_cast<std::size_t>(track)].time);
}

void VVSpine::clearTracks() {
    for (Track& track : tracks_) {
        // Counted so that a callback which clears the tracks stops the fireEvents that called it.
        ++track.changes;
        track.queue.clear();
        start(track, {}, 0);
    }
}

// [SECTION] Time

bool VVSpine::fireEvents(int index, Track& track, double until) {
    const double from = track.firedNone ? -1.0 : track.firedUpTo;  // -1: before the start, so 0 fires
    if (until < 0 || until <= from) return true;
    // Stored before the callbacks run, since one may start another entry whose fresh values must
    // not be overwritten. It is stored without a callback too, so one set later does not get
    // events already passed.
    track.firedUpTo = until;
    track.firedNone = false;
    const VVSpineAnimation& animation = *track.current.animation;
    if (!onEvent_ || animation.events.empty()) return true;
    const unsigned changes = track.changes;
    const double duration = animation.duration;
    // A duration of 0 goes this way even when looping, because the code below divides by it.
    if (!track.current.loop || duration <= 0) {
        for (const VVSpineEvent& event : animation.events) {
            if (event.time > from && event.time <= until) {
                onEvent_(this, index, event);
                if (track.changes != changes) return false;
            }
        }
        return true;
    }
    // Looping: the event times of each pass through the window, one loop's worth at most.
    const double low = std::max(from, until - duration);
    // With a duration of 2, from 1.5 and until 4.5, low is 2.5 and the passes are 1 and 2: an
    // event at 1 fires for time 3, and its next time, 5, is past the window. The cap on passes
    // bounds the loop whatever the rounding.
    for (double loop = std::max(0.0, std::floor(low / duration)), passes = 0;
         loop * duration <= until && passes < 3; ++loop, ++passes) {
        for (const VVSpineEvent& event : animation.events) {
            const double at = loop * duration + event.time;
            if (at > low && at <= until) {
                onEvent_(this, index, event);
                if (track.changes != changes) return false;
            }
        }
    }
    return true;
}

void VVSpine::update(float dt) {
    // Written this way round so that a NaN step is turned away too.
    if (!(dt > 0)) return;
    engine::RefPtr<VVSpine> self(this);  // a callback may remove the node from its parent
    for (int index = 0; index < kMaxTracks; ++index) {
        Track& track = tracks_[static_cast<std::size_t>(index)];
        if (!track.current.animation) continue;
        track.time += dt;
        bool changed = false;
        while (!changed && !track.queue.empty() && track.time >= track.queue.front().startAt) {
            // A copy, because pop_front removes the original and a callback may clear the queue.
            const Entry next = track.queue.front();
            changed = !fireEvents(index, track, next.startAt);
            if (changed) break;
            track.queue.pop_front();
            // What remains of the step carries over: at track time 1.75, an entry due at 1.5
            // begins at 0.25, so the queue keeps time whatever the step length.
            start(track, next, track.time - next.startAt);
        }
        if (!changed) fireEvents(index, track, track.time);
    }
}

void VVSpine::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void VVSpine::onExit() {
    unscheduleUpdate();
    Node::onExit();
}
