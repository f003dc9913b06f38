// libFuzzer target for vv_uncompress. The first two bytes choose the output limit (up to 64 KiB), the
// rest is the stream. The result must respect the limit, and a stream that inflates must be exactly
// what re-compressing that output and inflating it again gives back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/Compression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t limit = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8;
    const std::string out = vv_uncompress(data + 2, size - 2, limit);
    if (out.size() > limit) std::abort();
    if (!out.empty()) {
        const std::string again = vv_compress(out.data(), out.size());
        if (vv_uncompress(again.data(), again.size(), out.size()) != out) std::abort();
    }
    return 0;
}
