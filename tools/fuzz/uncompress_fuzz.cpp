// libFuzzer target for our bounded inflate (engine::inflateAtMost) and the framework's vv_uncompress and
// vv_compress on top of it. zlib itself is the system's library and not instrumented, so the fuzzer sees
// only our branches; the seed corpus (tools/fuzz/make_corpus.py) is made to reach each of them: output
// exactly at the limit and one byte over it (the maxSize + 1 byte that tells TooLong apart), a limit of
// 0, output of exactly one and of several 256 KiB pieces (the growth loop's rounds), streams cut short
// (CutShort), corrupt or asking for a dictionary (Corrupt), followed by other bytes (TrailingBytes, which
// vv_uncompress accepts), gzip members with every header field, and the zlib, gzip and either-header
// window bits that vv_uncompress, the TMX reader and the resource list use; null data too. Not reachable
// from here: the guard against inputs of 4 GiB and more, and zlib failing to start (out of memory).
//
// Input: byte 0 picks the form (0 zlib through vv_uncompress, 1 gzip, 2 either header, taken modulo 3),
// bytes 1-3 the output limit (little-endian, up to 16 MiB), the rest is the stream. Promises checked:
// under the limit, the result and status are those of an unlimited inflate; over it, the status is
// TooLong with exactly limit + 1 bytes, the start of the whole output; vv_uncompress gives the output of
// a complete stream (other bytes after it allowed) and nothing otherwise; what vv_compress packs comes
// back whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Inflate.h"
#include "framework/core/Compression.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using engine::InflateStatus;
using fuzz::check;

constexpr std::size_t kHeader = 4;
constexpr std::size_t kCeiling = 64u << 20;  // far above anything 8 KiB of deflate data can give
constexpr int kWindowBits[] = {15, 31, 47};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    const int form = data[0] % 3;
    const std::size_t limit = std::size_t{data[1]} | std::size_t{data[2]} << 8 | std::size_t{data[3]} << 16;
    const std::vector<unsigned char> stream(data + kHeader, data + size);

    std::vector<unsigned char> whole, out;
    const InflateStatus unlimited = engine::inflateAtMost(stream, kWindowBits[form], kCeiling, whole);
    check(unlimited != InflateStatus::TooLong && unlimited != InflateStatus::CannotStart);
    const InflateStatus status = engine::inflateAtMost(stream, kWindowBits[form], limit, out);
    if (whole.size() <= limit) {
        check(status == unlimited && out == whole);
    } else {
        check(status == InflateStatus::TooLong && out.size() == limit + 1 &&
              std::equal(out.begin(), out.end(), whole.begin()));
    }

    if (form == 0) {
        check(vv_uncompress(nullptr, stream.size(), limit).empty() && vv_compress(nullptr, 1).empty());
        const std::string text = vv_uncompress(stream.data(), stream.size(), limit);
        const bool complete = status == InflateStatus::Done || status == InflateStatus::TrailingBytes;
        check(text == (complete ? std::string(whole.begin(), whole.end()) : std::string()));
        if (!text.empty()) {
            const std::string again = vv_compress(text.data(), text.size());
            check(vv_uncompress(again.data(), again.size(), text.size()) == text);
        }
    }
    return 0;
}
