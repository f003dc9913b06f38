// Bilinear and stepwise resampling and cropping (ImageFunctions.h).
#include "Classes/vvos/ImageFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr double kStepFactor = 1.7;
// Rectangle origins are clamped to this distance, far outside any image, to keep the arithmetic in range.
constexpr float kFarAway = 1 << 30;

// A side in whole pixels, or 0 when it is not a usable one.
int pixelSide(float side) {
    if (!std::isfinite(side) || side < 1 || side > engine::Image::MAX_SIDE) return 0;
    return static_cast<int>(side);
}

// The two source indices a target index reads and the weight of the second.
struct Tap {
    int first = 0, second = 0;
    double fraction = 0;
};

// Target index i of n over a source side of `side` pixels, sampled at pixel centres.
Tap tapAt(int i, int n, int side) {
    if (side == 1) return {};
    const double s = (i + 0.5) * side / n - 0.5;
    if (s < 0) return {0, 1, 0};
    int index = static_cast<int>(s);
    double fraction = s - index;
    if (index >= side - 1) {
        index = side - 2;
        fraction = 1;
    }
    return {index, index + 1, fraction};
}

std::vector<Tap> tapsFor(int n, int side) {
    std::vector<Tap> taps(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) taps[static_cast<std::size_t>(i)] = tapAt(i, n, side);
    return taps;
}

// One step from current toward target: by the factor, truncated, never past the target, and at least
// one pixel (1 x 1.7 truncates back to 1).
int stepToward(int current, int target) {
    if (current > target) {
        const int next = static_cast<int>(current / kStepFactor);
        return next <= target ? target : next;
    }
    if (current < target) {
        const int next = std::max(current + 1, static_cast<int>(current * kStepFactor));
        return next >= target ? target : next;
    }
    return current;
}

}  // namespace

engine::Image vv_imageScale_linear(const engine::Image& image, engine::Size size) {
    const int width = pixelSide(size.width), height = pixelSide(size.height);
    if (image.empty() || !engine::Image::isValidSize(width, height)) return {};
    const int sourceWidth = image.getWidth();
    const std::vector<Tap> columns = tapsFor(width, sourceWidth), rows = tapsFor(height, image.getHeight());
    const std::vector<std::uint8_t>& in = image.getPixels();
    const auto at = [&in, sourceWidth](int x, int y, int c) {
        return static_cast<double>(
            in[(static_cast<std::size_t>(y) * sourceWidth + static_cast<std::size_t>(x)) * 4 + c]);
    };
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    std::size_t i = 0;
    for (const Tap& row : rows) {
        const double fy = row.fraction;
        for (const Tap& column : columns) {
            const double fx = column.fraction;
            for (int c = 0; c < 3; ++c) {
                const double top =
                    at(column.first, row.first, c) * (1 - fx) + at(column.second, row.first, c) * fx;
                const double bottom =
                    at(column.first, row.second, c) * (1 - fx) + at(column.second, row.second, c) * fx;
                out[i++] = static_cast<std::uint8_t>(top * (1 - fy) + bottom * fy + 0.5);
            }
            out[i++] = 255;
        }
    }
    return engine::Image(width, height, std::move(out));
}

engine::Image vv_imageScale(const engine::Image& image, engine::Size size) {
    const int width = pixelSide(size.width), height = pixelSide(size.height);
    if (image.empty() || !engine::Image::isValidSize(width, height)) return {};
    engine::Image current = image;
    while (current.getWidth() != width || current.getHeight() != height) {
        const int stepWidth = stepToward(current.getWidth(), width);
        const int stepHeight = stepToward(current.getHeight(), height);
        current = vv_imageScale_linear(
            current, engine::Size(static_cast<float>(stepWidth), static_cast<float>(stepHeight)));
    }
    return current;
}

engine::Image vv_imageCut(const engine::Image& image, engine::Rect rect) {
    const int width = pixelSide(rect.size.width), height = pixelSide(rect.size.height);
    if (image.empty() || !engine::Image::isValidSize(width, height) || std::isnan(rect.origin.x) ||
        std::isnan(rect.origin.y)) {
        return {};
    }
    const auto pixel = [](float v) {
        return static_cast<std::int64_t>(std::floor(std::clamp(v, -kFarAway, kFarAway)));
    };
    const std::int64_t left = pixel(rect.origin.x), top = pixel(rect.origin.y);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0);
    // The columns of the rectangle that lie on the source, the same for every row.
    const std::int64_t from = std::max<std::int64_t>(left, 0);
    const std::int64_t to = std::min<std::int64_t>(left + width, image.getWidth());
    if (from < to) {
        const std::vector<std::uint8_t>& in = image.getPixels();
        const auto bytes = static_cast<std::size_t>(to - from) * 4;
        for (int r = 0; r < height; ++r) {
            const std::int64_t sourceRow = top + r;
            if (sourceRow < 0 || sourceRow >= image.getHeight()) continue;
            std::memcpy(
                &out[(static_cast<std::size_t>(r) * width + static_cast<std::size_t>(from - left)) * 4],
                &in[(static_cast<std::size_t>(sourceRow) * image.getWidth() +
                     static_cast<std::size_t>(from)) *
                    4],
                bytes);
        }
    }
    return engine::Image(width, height, std::move(out));
}

engine::Image vv_imageCutAndScale(const engine::Image& image, engine::Rect rect, engine::Size size) {
    return vv_imageScale(vv_imageCut(image, rect), size);
}
