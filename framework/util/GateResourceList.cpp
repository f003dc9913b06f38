// Reading and walking "vvfiles.dat"; see GateResourceList.h.
#include "framework/util/GateResourceList.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "engine/services/FileUtils.h"
#include "framework/util/MsgBox.h"

namespace {

constexpr const char* kListName = "vvfiles.dat";
constexpr std::size_t kMaxListSize = 64u << 20;
constexpr std::size_t kChunk = 64 * 1024;

// One complete zlib or gzip stream (window bits 15 + 32: zlib detects the header), at most
// kMaxListSize bytes of output; nothing when it is broken, cut short or too big.
std::optional<std::string> inflateList(const std::vector<unsigned char>& packed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    // A resource file is at most FileUtils::kMaxReadSize, far below UINT_MAX: one input block.
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(packed.size(), UINT_MAX));
    std::string text;
    int status = Z_OK;
    while (status == Z_OK && text.size() < kMaxListSize) {
        const std::size_t used = text.size();
        text.resize(used + kChunk);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + used);
        stream.avail_out = static_cast<uInt>(kChunk);
        status = inflate(&stream, Z_NO_FLUSH);
        text.resize(used + kChunk - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || text.size() > kMaxListSize) return std::nullopt;
    return text;
}

std::vector<std::string> readList() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(kListName)) return {};
    std::optional<std::string> text = inflateList(files.getDataFromFile(kListName));
    if (!text) {
        vv_msgBox(kListName,
                  "%s cannot be inflated (not zlib or gzip, cut short, or too big); no resources are listed",
                  kListName);
        return {};
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool vv_osEnumResources(const std::string& dir, const VVResourceCallback& callback) {
    if (!dir.empty() && dir != ".") return false;
    for (const std::string& path : readList()) {
        if (callback(path)) return true;
    }
    return false;
}

bool vv_fileEnumResource(const VVResourceCallback& callback) {
    return vv_osEnumResources("", callback);
}
