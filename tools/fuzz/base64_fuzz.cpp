// libFuzzer target for the Base64 decoders: the buffer decoder must stay inside the size that
// vv_base64_decode_len promises, the string-level decoders must agree with it, and encoding then
// decoding must give the bytes back (exactly for scramble form 2 and the plain form).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Base64.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // c_str() stops at a zero byte

    // The buffer is exactly the promised size, so AddressSanitizer catches any write past it.
    const int capacity = vv_base64_decode_len(text.c_str());
    std::vector<char> out(static_cast<std::size_t>(capacity));
    const int n = vv_base64_decode(out.data(), text.c_str());
    check(n >= 0 && n <= capacity);
    check(vv_base64Decode(text).size() == static_cast<std::size_t>(n));
    check(vv_base64DecodeV2(text).size() == static_cast<std::size_t>(n));
    check(vv_base64DecodeString(text).size() == static_cast<std::size_t>(n));
    check(vv_base64DecodeV2String(text).size() == static_cast<std::size_t>(n));

    const int length = static_cast<int>(size);
    check(vv_base64DecodeV2String(vv_base64EncodeV2(data, length)) == text);
    for (const bool lineBreaks : {false, true}) {
        std::vector<char> encoded(static_cast<std::size_t>(vv_base64_encode_len(length)));
        const int written = vv_base64_encode(encoded.data(), text.data(), length, lineBreaks);
        check(written >= 1 && written <= static_cast<int>(encoded.size()));
        std::vector<char> decoded(static_cast<std::size_t>(vv_base64_decode_len(encoded.data())));
        const int back = vv_base64_decode(decoded.data(), encoded.data());
        check(std::string(decoded.data(), static_cast<std::size_t>(back)) == text);
    }
    return 0;
}
