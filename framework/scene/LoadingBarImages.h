// The two images of the loading scene's bar, built into the framework as PNG data (128 x 16 RGBA):
// the bar's background and its fill. The data lives in LoadingBarImages.cpp, which
// tools/assets/loading_bar_images.py writes.
#pragma once

#include <cstdint>
#include <span>

std::span<const std::uint8_t> vvLoadingBarBackgroundPng();
std::span<const std::uint8_t> vvLoadingBarFillPng();
