// VVRand; see VVRand.h for the rules.
#include "framework/core/VVRand.h"

#include <algorithm>
#include <bit>

#include "framework/core/SaturatingTruncate.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtils.h"

namespace {

// Only reset writes this into area_[0]; after setStatus that word holds the packed positions
// instead, which no draw reads.
constexpr std::uint32_t kTypeWord = 3;
constexpr std::uint32_t kInitialState[31] = {
    0x9a319039, 0x32d9c024, 0x9b663182, 0x5da1f342, 0xde3b81e0, 0xdf0a6fb5, 0xf103bc02, 0x48f340fb,
    0x7449e56b, 0xbeb1dbb0, 0xab5c5918, 0x946554fd, 0x8c2e680f, 0xeb3d799f, 0xb11ee0b7, 0x2d436b86,
    0xda672e2a, 0x1588ca88, 0xe369735d, 0x904f35f7, 0xd7158fd6, 0x6fa6f051, 0x616e6b96, 0xac94efdc,
    0x36413f93, 0xc622c298, 0xf5a42ab8, 0x8a88d77b, 0xf5ad9d0e, 0x8999220b, 0x27fb47b9,
};
constexpr int kInitialFront = 3;
constexpr int kInitialRear = 0;

void putWord(unsigned char* out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(word >> (8 * i));
}

std::uint32_t getWord(const unsigned char* in) {
    // Each byte is widened before its shift, so in[3] << 24 can't reach the sign bit of an int.
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

}  // namespace

VVRand::VVRand() {
    reset();
    saveStatus();
}

VVRand::VVRand(const VVRand& other) {
    setStatus(other.getStatus());
}

VVRand& VVRand::operator=(const VVRand& other) {
    if (this != &other) setStatus(other.getStatus());
    return *this;
}

void VVRand::seed(std::uint32_t value) {
    std::uint32_t* words = state();
    words[0] = value & 0x7FFFFFFFu;
    // Unsigned wrap modulo 2^32 is part of the sequence; seed 0 gives 0, 12345 and so on, so zero
    // needs no special case.
    for (int i = 1; i < kStateWords; ++i) words[i] = words[i - 1] * 1103515145u + 12345u;
    front_ = kInitialFront;
    rear_ = kInitialRear;
}

void VVRand::seedNow() {
    const auto bits = std::bit_cast<std::uint64_t>(vv_timeNowSec());
    seed((static_cast<std::uint32_t>(bits) + static_cast<std::uint32_t>(bits >> 32)) & 0x7FFFFFFFu);
}

std::uint32_t VVRand::rand() {
    std::uint32_t* words = state();
    words[front_] += words[rear_];
    // The full 32-bit sum stays in the state; only the returned copy loses its lowest bit.
    const std::uint32_t result = words[front_] >> 1;
    // With front 3 ahead of rear the two never wrap in one call: front 30 goes to 0 while rear 27
    // goes to 28.
    if (++front_ == kStateWords) {
        front_ = 0;
        ++rear_;
    } else if (++rear_ == kStateWords) {
        rear_ = 0;
    }
    return result;
}

int VVRand::randInt(int a, int b) {
    if (a > b) std::swap(a, b);
    // Unsigned, since b - a can overflow an int: -5 to 5 gives 11, and the full range wraps to 0.
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a) + 1u;
    // Drawn even when a equals b, so each call uses up exactly one number.
    const std::uint32_t draw = rand();
    return static_cast<int>(static_cast<std::uint32_t>(a) + (span == 0 ? draw : draw % span));
}

float VVRand::randFloat(float a, float b) {
    if (a > b) std::swap(a, b);
    const int lo = vv::saturatingTruncate(a * 1000.0f + 0.5f);
    const int hi = vv::saturatingTruncate(b * 1000.0f + 0.5f);
    const float v = static_cast<float>(randInt(lo, hi)) / 1000.0f;
    // Rounding the ends can leave the range: a = 0.1234 gives lo 123, and a draw of 0.123 is
    // raised to a.
    if (v < a) return a;
    if (v > b) return b;
    return v;
}

std::vector<unsigned char> VVRand::getStatus() const {
    std::vector<unsigned char> status(kStatusSize);
    for (int i = 0; i <= kStateWords; ++i) putWord(status.data() + 4 * i, area_[i]);
    // Must come after the loop, which puts area_[0] in these bytes; front 3, rear 0 packs to
    // 0x00030000.
    putWord(status.data(), static_cast<std::uint32_t>(front_) << 16 | static_cast<std::uint32_t>(rear_));
    return status;
}

void VVRand::setStatus(const std::vector<unsigned char>& status) {
    // A wrong size yields positions of 65535, so the one range check below refuses it before any
    // word is read.
    const std::uint32_t positions = status.size() == kStatusSize ? getWord(status.data()) : 0xFFFFFFFFu;
    const int front = static_cast<int>(positions >> 16);
    const int rear = static_cast<int>(positions & 0xFFFF);
    if (front >= kStateWords || rear >= kStateWords) {
        __VVLOG2("VVRand::setStatus: refused a status block of %zu bytes (positions 0x%08x)\n", status.size(),
                 positions);
        return;
    }
    for (int i = 0; i <= kStateWords; ++i) area_[i] = getWord(status.data() + 4 * i);
    front_ = front;
    rear_ = rear;
}

void VVRand::saveStatus() {
    savedStatus_ = getStatus();
}

void VVRand::restoreStatus() {
    // In a copy that has not saved yet the block is empty, so setStatus refuses it and the
    // sequence runs on.
    setStatus(savedStatus_);
}

void VVRand::reset() {
    area_[0] = kTypeWord;
    std::copy(std::begin(kInitialState), std::end(kInitialState), state());
    front_ = kInitialFront;
    rear_ = kInitialRear;
}
