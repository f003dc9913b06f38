// The random numbers of one particle system: a PCG32 generator (O'Neill's permuted congruential
// generator, 64-bit state, 32-bit output) that each system owns and seeds, so that the same seed and
// the same frame steps give the same particles on every machine. Not for cryptography.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    explicit ParticleRandom(std::uint64_t seed = 0) { setSeed(seed); }

    void setSeed(std::uint64_t seed) {
        state_ = 0;
        next();
        state_ += seed;
        next();
    }

    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // Moves on as n calls of next() would (n below kMaxSkip), without computing their outputs.
    static constexpr int kMaxSkip = 32;
    void skip(int n) {
        const Step& step = kSteps[static_cast<unsigned>(n) % kMaxSkip];
        state_ = state_ * step.multiplier + step.increment;
    }

    // Uniform in [0, 1), 24 bits of precision.
    float uniform01() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1): the factor a setting's variance is multiplied by.
    float symmetric() { return uniform01() * 2.0f - 1.0f; }

private:
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;  // any odd number

    // n steps of the generator in one: state * multiplier + increment.
    struct Step {
        std::uint64_t multiplier, increment;
    };
    static constexpr auto kSteps = [] {
        std::array<Step, kMaxSkip> steps{};
        steps[0] = {1, 0};
        for (std::size_t n = 1; n < steps.size(); ++n)
            steps[n] = {steps[n - 1].multiplier * kMultiplier,
                        steps[n - 1].increment * kMultiplier + kIncrement};
        return steps;
    }();

    std::uint64_t state_ = 0;
};

}  // namespace engine
