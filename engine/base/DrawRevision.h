// The draw revision: a process-wide count of changes to anything a frame shows. Every setter of a
// drawn property (node transform, colour, visibility, children, sprite frame, label text, progress,
// shader uniforms, texture pixels), a live particle system's step, a transition's step and a scene
// change bump it, and only when a value really changes, so that a frame in which nothing moved
// leaves it where the last drawn frame saw it. The director compares it to skip redrawing such a
// frame. Bumping too often only costs a redraw; a missed bump would leave a stale frame on screen.
// Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class DrawRevision {
public:
    static void bump() { ++value_; }
    static std::uint64_t current() { return value_; }

    // Sets target to value, bumping the revision when that changes it.
    template <typename T, typename U>
    static void assign(T& target, const U& value) {
        if (target == value) return;
        target = value;
        bump();
    }

private:
    static inline std::uint64_t value_ = 0;
};

}  // namespace engine
