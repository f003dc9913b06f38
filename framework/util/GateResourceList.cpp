// Reading and walking "vvfiles.dat"; see GateResourceList.h.
#include "framework/util/GateResourceList.h"

#include <optional>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/Inflate.h"
#include "framework/util/MsgBox.h"

namespace {

constexpr const char* kListName = "vvfiles.dat";
// 64u << 20 is 67,108,864 bytes. The cap bounds the memory that a small compressed file can unfold
// into.
constexpr std::size_t kMaxListSize = 64u << 20;

// One complete zlib or gzip stream (window bits 47: zlib detects the header), at most kMaxListSize
// bytes of output; nothing when it is broken, cut short, followed by other bytes or too big.
std::optional<std::string> inflateList(const std::vector<unsigned char>& packed) {
    std::vector<unsigned char> text;
    // 15 is the largest window zlib knows (32 KiB), so a stream packed with a smaller window
    // inflates too. Status values other than Done are treated alike, and partial output is dropped
    // with them.
    if (engine::inflateAtMost(packed, 15 + 32, kMaxListSize, text) != engine::InflateStatus::Done)
        return std::nullopt;
    return std::string(text.begin(), text.end());
}

// "a\r\n\nb" gives "a" and "b". Lines are not trimmed otherwise, so spaces stay part of a path.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without LF runs to the end of the text; start then becomes size + 1, which
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> readList() {
    vv::ResourceList list = vv::readResourceList();
    // Only a list that is there but broken raises the box. Missing passes silently, with empty
    // paths.
    if (list.status == vv::ResourceList::Status::Unreadable) {
        vv_msgBox(kListName, "%s; no resources are listed", list.problem.c_str());
    }
    return std::move(list.paths);
}

}  // namespace

bool vv_osEnumResources(const std::string& dir, const VVResourceCallback& callback) {
    if (!dir.empty() && dir != ".") return false;
    // The loop owns the vector that readList() returned, so a callback may start another
    // enumeration without disturbing this one.
    for (const std::string& path : readList()) {
        if (callback(path)) return true;
    }
    return false;
}

bool vv_fileEnumResource(const VVResourceCallback& callback) {
    return vv_osEnumResources("", callback);
}

vv::ResourceList vv::readResourceList() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // A new list starts with status Missing, so the early return below only has to fill in the
    // problem.
    ResourceList list;
    if (!files.isFileExist(kListName)) {
        list.problem = std::string(kListName) + " is missing";
        return list;
    }
    std::optional<std::string> text = inflateList(files.getDataFromFile(kListName));
    if (!text) {
        list.status = ResourceList::Status::Unreadable;
        list.problem =
            std::string(kListName) + " cannot be inflated (not zlib or gzip, cut short, or too big)";
        return list;
    }
    list.status = ResourceList::Status::Read;
    list.paths = splitLines(*text);
    return list;
}
