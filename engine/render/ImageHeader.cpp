// PNG and JPEG headers; see ImageHeader.h.
#include "engine/render/ImageHeader.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Joins count bytes, most significant first: 00 00 01 2C gives 300. The caller must have checked
// that they exist, and count may be at most 4.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Takes the size from the first chunk, then walks all chunks to judge the rest. Returning early
// keeps whatever was already stored, so a file cut off later still reports its size.
void readPng(const std::vector<std::uint8_t>& bytes, ImageHeader& header) {
    // Signature, IHDR length (13) and type, then width and height.
    constexpr std::size_t kSizeAt = 16;
    if (bytes.size() < kSizeAt + 8 || bigEndian(bytes, 8, 4) != 13 ||
        !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
        return;
    header.width = bigEndian(bytes, kSizeAt, 4);
    header.height = bigEndian(bytes, kSizeAt + 4, 4);

    constexpr std::size_t kDepthAt = kSizeAt + 8, kColourTypeAt = kDepthAt + 1;
    constexpr std::uint8_t kRgba = 6;
    // Provisional: the chunk walk can withdraw it but never grants it.
    bool plain = bytes.size() > kColourTypeAt && bytes[kDepthAt] == 8 && bytes[kColourTypeAt] == kRgba;
    // Each chunk: length, type, data, checksum.
    bool data = false;
    // 12 bytes is the smallest chunk: length, type and checksum around no data.
    for (std::size_t at = kPngSignature.size(); at + 12 <= bytes.size();) {
        const std::size_t length = bigEndian(bytes, at, 4);
        // The loop condition guarantees the subtraction cannot wrap; passing means the whole
        // chunk, checksum included, is present.
        if (length > bytes.size() - at - 12) return;
        const auto type = bytes.begin() + static_cast<std::ptrdiff_t>(at + 4);
        if (std::equal(type, type + 4, "IDAT")) data = true;
        // These chunks carry gamma, colour space or transparency information, so the stored values
        // alone no longer settle the colours.
        for (const char* managed : {"gAMA", "cHRM", "iCCP", "sRGB", "tRNS"}) {
            if (std::equal(type, type + 4, managed)) plain = false;
        }
        header.plainRgba8 = plain;
        if (std::equal(type, type + 4, "IEND")) {
            // Reached only at the end chunk, and true only if image data came before it.
            header.chunksWhole = data;
            return;
        }
        // The first chunk, with 13 data bytes, moves the position from 8 to 33.
        at += 12 + length;
    }
}

bool isFrameMarker(std::uint8_t marker) {
    // The three excluded codes lie in the same range but do not start a frame, so they carry no
    // size.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length: TEM, RST0-RST7, SOI.
bool standsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

void readJpeg(const std::vector<std::uint8_t>& bytes, ImageHeader& header) {
    // Starts after the two-byte start marker that readImageHeader has already matched.
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) return;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (standsAlone(marker)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || at + 4 > bytes.size()) return;  // EOI, or a cut length
        const std::size_t length = bigEndian(bytes, at + 2, 2);
        // The length counts its own two bytes, so a smaller value is malformed. The step below
        // adds only the marker: a length of 16 at offset 2 leads to 20.
        if (length < 2) return;
        if (isFrameMarker(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 9 > bytes.size()) return;
            // Height comes before width here, the reverse of PNG.
            header.height = bigEndian(bytes, at + 5, 2);
            header.width = bigEndian(bytes, at + 7, 2);
            return;
        }
        at += 2 + length;
    }
}

}  // namespace

ImageHeader readImageHeader(const std::vector<std::uint8_t>& bytes) {
    ImageHeader header;
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        // Set before parsing, so a damaged file still reports its format.
        header.format = ImageFormat::Png;
        readPng(bytes, header);
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        header.format = ImageFormat::Jpeg;
        readJpeg(bytes, header);
    }
    return header;
}

}  // namespace engine
