// The game's random numbers: free functions on one process-wide VVRand, and the number "blur" functions
// on a second, private one. Neither generator is seeded at start, so until the first vv_randSeedNow
// every launch draws the same sequence. Engine thread only.
#pragma once

#include <cstdint>
#include <vector>

void vv_randSeed(std::uint32_t seed);
void vv_randSeedNow();
std::uint32_t vv_rand();
int vv_randInt(int a, int b);
float vv_randFloat(float a, float b);
std::vector<unsigned char> vv_randGetStatus();  // the 128-byte status block
void vv_randSetStatus(const std::vector<unsigned char>& status);
// State and positions of a fresh generator; the global generator's saved status stays.
void vv_randReset();

// Blur parameters; scale 1 and spread 0 at start, which leave numbers unchanged.
void vv_blurSetParams(float scale, float spread);
// A number between x * scale * (1 - spread) and x * scale * (1 + spread) that depends only on x: the
// private generator is seeded from the upper bound before each draw.
float vv_blurFloat(float x);
int vv_blurInt(int n);  // vv_blurFloat(n), truncated
