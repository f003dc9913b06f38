// libFuzzer target for spine skeleton JSON: the input is a skeleton file, read by the spine node as the
// game reads it (its size, which the input's size picks, goes through it). A refused file leaves the
// node empty; an accepted one gives finite, non-negative durations and event times in order, and its
// animations must play on two tracks (set, queued, looping or not, replaced from inside an event
// callback) through steps short and long without hanging or firing more than a few passes of events.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "framework/scene/VVSpine.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

void checkInfo(const VVSpineInfo& info) {
    for (const VVSpineAnimation& animation : info.animations) {
        check(std::isfinite(animation.duration) && animation.duration >= 0);
        float last = 0;
        for (const VVSpineEvent& event : animation.events) {
            check(std::isfinite(event.time) && event.time >= last);
            last = event.time;
        }
    }
}

// Plays the first animations: the first loops on track 0 with the second and the last queued behind it,
// the last plays once on track 1; a callback replaces track 1 at its third event.
void play(VVSpine& spine) {
    const VVSpineInfo& info = spine.getSpineInfo();
    if (info.animations.empty()) return;
    const std::string& first = info.animations.front().name;
    const std::string& second = info.animations[info.animations.size() > 1 ? 1 : 0].name;
    const std::string& last = info.animations.back().name;
    std::size_t keyed = 0, fired = 0, firedOnTrackOne = 0;
    for (const VVSpineAnimation& animation : info.animations) keyed += animation.events.size();
    spine.setEventCallback([&](VVSpine* node, int track, const VVSpineEvent&) {
        ++fired;
        if (track == 1 && ++firedOnTrackOne == 3) node->setAnimation(1, first, false, true);
    });
    spine.setAnimation(0, first, true, true);
    spine.addAnimation(0, second, false, 0);
    spine.addAnimation(0, last, true, 0.25f);
    spine.setAnimation(1, last, false, false);
    const std::size_t bound = 16 * keyed;  // a few passes of every event of every track, per step
    for (float dt : {0.0f, 1 / 60.0f, 0.5f, 1 / 60.0f, 1e6f, 3.0e38f, 1 / 60.0f}) {
        const std::size_t before = fired;
        spine.update(dt);
        check(fired - before <= bound);
    }
    spine.clearTracks();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::TempFolder::get().write(
        "skeleton.json", std::string_view(reinterpret_cast<const char*>(data), size));
    const float scale = 0.25f * static_cast<float>(1 + size % 8);
    VVSpine* spine = VVSpine::create(path, path, scale);
    if (spine->isLoaded()) {
        checkInfo(spine->getSpineInfo());
        play(*spine);
    } else {
        check(spine->getSpineInfo().animations.empty() && spine->getSkins().empty());
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
