// VVRand: the framework's pseudo-random generator, an additive lagged-Fibonacci generator of degree 31
// and separation 3 (the scheme of 4.3BSD random() type 3) with its own seeding rule, bit-exact so that
// recorded games replay. Its whole state reads out as a 128-byte status block and loads back.
//
// Status block, little-endian: bytes 0-3 hold the front position in bits 16-31 and the rear position in
// bits 0-15, bytes 4-127 the 31 state words. Not thread-safe; the game draws from the engine's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class VVRand {
public:
    static constexpr std::size_t kStatusSize = 128;

    // The initial state (BSD's table for type 3, front 3, rear 0), which is then saved.
    VVRand();
    // Copies take the other's state and positions only; a copy's saved status starts empty and an
    // assigned generator keeps its own.
    VVRand(const VVRand& other);
    VVRand& operator=(const VVRand& other);

    // state[0] = seed without bit 31, state[i] = state[i-1] * 1103515145 + 12345; front 3, rear 0.
    void seed(std::uint32_t value);
    // Seeds from the wall clock (vv_timeNowSec): the two halves of the double's bit pattern, added.
    void seedNow();

    // Next number, 0 .. 2^31-1.
    std::uint32_t rand();
    // a + rand() mod (b - a + 1), both ends included; a > b are swapped. The full int range (span 2^32)
    // gives a + rand(), which reaches half of it.
    int randInt(int a, int b);
    // A multiple of 0.001 between a and b (swapped if a > b), clamped into [a, b].
    float randFloat(float a, float b);

    std::vector<unsigned char> getStatus() const;
    // Loads a block made by getStatus. A block that is not 128 bytes or whose positions are not 0..30
    // is refused with a log line, leaving the generator as it was.
    void setStatus(const std::vector<unsigned char>& status);
    void saveStatus();     // saved status := getStatus()
    void restoreStatus();  // setStatus(saved status)
    void reset();          // back to the initial state; the saved status stays

private:
    static constexpr int kStateWords = 31;

    // The type word (3 at construction, unused by the arithmetic) followed by the 31 state words.
    std::uint32_t area_[kStateWords + 1] = {};
    std::uint32_t* state() { return area_ + 1; }
    std::vector<unsigned char> savedStatus_;
    int front_ = 3;
    int rear_ = 0;
};
