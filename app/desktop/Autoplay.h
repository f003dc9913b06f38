// Autoplay: the desktop game plays its level screens by itself (--autoplay), for demos and for runs that
// need taps without a player, such as the sound check under SDL's disk audio driver. Whenever the
// running level screen takes a tap, the bot of tools/play (largest group first) picks a cell and a touch
// goes down there and comes up on the next frame, through the same dispatcher as the mouse; a tutorial
// guide is followed (its OK pressed, its group tapped) as a player would. At most one
// tap every kTapInterval seconds, so a tap that a guide or a popup refuses is not repeated every frame.
// Depends on PageRun, the play bot and the director. Engine thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class Touch;
}  // namespace engine
namespace play {
class Bot;
}  // namespace play

namespace desktop {

class Autoplay {
public:
    static constexpr float kTapInterval = 0.5f;

    explicit Autoplay(std::uint32_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Schedules the per-frame look at the running scene on the director's scheduler (call after vv_init,
    // which installs the scheduler).
    void start();

private:
    void step(float dt);

    std::unique_ptr<play::Bot> bot_;
    engine::Touch* touch_ = nullptr;  // owned (retained)
    bool touching_ = false;
    float sinceTap_ = kTapInterval;
};

}  // namespace desktop
