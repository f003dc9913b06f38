// libFuzzer target for what the server's bytes reach: the heartbeat answer's line parser and the message
// codec's decoders. Nothing may crash or read out of bounds; a decoded message that is not an error must
// encode back to a message that decodes to the same bytes; URL decoding is exact on its own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/NetCodec.h"
#include "framework/core/VVHttpClient.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const VVHttpFields fields = vv_httpParseResponse(text);
    check(!fields.empty());

    const std::string decoded = vv_netDecode(text.data(), text.size());
    if (!decoded.starts_with("00vv_netDecode ERROR=")) {
        const std::string again = vv_netEncode(decoded.data(), decoded.size());
        check(vv_netDecode(again.data(), again.size()) == decoded);
    }
    vv_netBase64Decode(text.data(), text.size());
    vv_netUrlDecode(text.data(), text.size());
    const std::string encoded = vv_netUrlEncode(data, size);
    check(vv_netUrlDecode(encoded.data(), encoded.size()) == text);
    check(vv_netIniDecode(vv_netIniEncode(text)) == text);
    return 0;
}
