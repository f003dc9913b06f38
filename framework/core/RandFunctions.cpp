// The two process-wide generators and the functions on them; see RandFunctions.h.
#include "framework/core/RandFunctions.h"

#include <algorithm>

#include "framework/core/SaturatingTruncate.h"
#include "framework/core/VVRand.h"

namespace {

// Built on first use, so that static initialisers elsewhere may already draw.
VVRand& globalRand() {
    static VVRand generator;
    return generator;
}

VVRand& blurRand() {
    static VVRand generator;
    return generator;
}

float blurScale = 1.0f;
float blurSpread = 0.0f;

}  // namespace

void vv_randSeed(std::uint32_t seed) {
    globalRand().seed(seed);
}

void vv_randSeedNow() {
    globalRand().seedNow();
}

std::uint32_t vv_rand() {
    return globalRand().rand();
}

int vv_randInt(int a, int b) {
    return globalRand().randInt(a, b);
}

float vv_randFloat(float a, float b) {
    return globalRand().randFloat(a, b);
}

std::vector<unsigned char> vv_randGetStatus() {
    return globalRand().getStatus();
}

void vv_randSetStatus(const std::vector<unsigned char>& status) {
    globalRand().setStatus(status);
}

void vv_randReset() {
    globalRand() = VVRand();
}

void vv_blurSetParams(float scale, float spread) {
    blurScale = scale;
    blurSpread = spread;
}

float vv_blurFloat(float x) {
    if (blurScale == 1.0f && blurSpread == 0.0f) return x;
    const float c = x * blurScale * (1 + blurSpread);
    const float d = x * blurScale * (1 - blurSpread);
    const float hi = std::max(c, d);
    const float lo = std::min(c, d);
    blurRand().seed(static_cast<std::uint32_t>(vv::saturatingTruncate(hi * 123456.0)));
    return blurRand().randFloat(lo, hi);
}

int vv_blurInt(int n) {
    return vv::saturatingTruncate(vv_blurFloat(static_cast<float>(n)));
}
