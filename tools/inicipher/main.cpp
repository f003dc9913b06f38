// inicipher: enciphers an INI resource in the framework's cipher format (Cipher.h) for the resource
// pipeline, or deciphers one back to plain text.
//
//   inicipher encode IN OUT   IN must be a plain INI file that parses; OUT gets the marker + cipher
//   inicipher decode IN OUT   IN must carry the marker; OUT gets the plain bytes
//
// Exit status: 0 done, 1 refused or failed (the reason on stderr; OUT is then left untouched), 2 usage.
// OUT is replaced atomically. Uses the codec settings' default key, as the game does.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/FileUtils.h"
#include "framework/core/Cipher.h"
#include "framework/core/IniParser.h"

namespace {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

int fail(const std::string& input, const char* reason) {
    std::fprintf(stderr, "inicipher: %s: %s\n", input.c_str(), reason);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 4 ? argv[1] : "";
    if (mode != "encode" && mode != "decode") {
        std::fprintf(stderr, "usage: inicipher encode|decode IN OUT\n");
        return 2;
    }
    const std::string input = argv[2], output = argv[3];
    const std::optional<std::string> bytes = readFile(input);
    if (!bytes) return fail(input, "cannot be read");

    std::string result;
    if (mode == "encode") {
        if (vv_cipherIsEncrypted(*bytes)) return fail(input, "is enciphered already");
        // A broken file would only show up as a message box in the game; refuse it here instead.
        if (!vv_iniTryParse(*bytes, input)) return fail(input, "is not a valid INI file");
        result = vv_cipherEncryptD(*bytes);
    } else {
        if (!vv_cipherIsEncrypted(*bytes)) return fail(input, "is not enciphered");
        result = vv_cipherDecryptD(*bytes);
    }
    if (!engine::FileUtils::getInstance().writeStringToFile(result, output))
        return fail(output, "cannot be written");
    return 0;
}
