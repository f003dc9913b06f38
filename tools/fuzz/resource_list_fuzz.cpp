// libFuzzer target for the resource list "vvfiles.dat" in both its forms. The first byte picks what the
// rest is: 'z' the list's text, which the target packs as a zlib stream; 'g' the same packed as gzip; any
// other byte: the file's bytes as they are (broken, cut or forged streams). The list is read as the
// framework reads it, from the resource folder. A packed text must list exactly its non-empty lines, CR
// dropped; any file must list only non-empty single lines; a callback that answers true stops the walk.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/GateResourceList.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

// text as one zlib (windowBits 15) or gzip (31) stream.
std::string pack(std::string_view text, int windowBits) {
    z_stream stream{};
    check(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK);
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    check(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The non-empty lines of text, a CR before each LF dropped.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempFolder& folder = fuzz::TempFolder::asResourceRoot();
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool packed = data[0] == 'z' || data[0] == 'g';
    folder.write("vvfiles.dat", packed ? pack(rest, data[0] == 'z' ? 15 : 31) : rest);

    std::vector<std::string> listed;
    check(!vv_fileEnumResource([&](const std::string& path) {
        listed.push_back(path);
        return false;
    }));
    for (const std::string& path : listed) check(!path.empty() && path.find('\n') == std::string::npos);
    if (packed) check(listed == linesOf(rest));

    if (listed.size() >= 2) {  // stops at the second path
        std::size_t calls = 0;
        check(vv_osEnumResources(".", [&](const std::string&) { return ++calls == 2; }));
        check(calls == 2);
    }
    check(!vv_osEnumResources("music", [](const std::string&) { return true; }));
    return 0;
}
