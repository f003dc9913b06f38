// Resource and save paths, reads and writes over the engine's FileUtils; see FileFunctions.h.
#include "framework/util/FileFunctions.h"

#include <filesystem>
#include <string_view>

#include "engine/services/FileUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

// Joins names to the resource or save directory and passes the result to the engine's FileUtils.
// Paths stay GBK while they are joined and are converted to UTF-8 just before the engine call.
// Reads go through vv_fileGetResourceData and writes through the pointer form of vv_fileWrite; the
// other forms only repack their data. Both directories are kept in function statics, so the search
// paths and the writable path must be set before the first call that needs them.
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string resourceDirectoryUtf8() {
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::filesystem::path root = files.getResourceRoot();
    const std::vector<std::string>& searchPaths = files.getSearchPaths();
    // An absolute search path replaces the root, as in the engine's lookup.
    return withSlash((searchPaths.empty() ? root : root / searchPaths.front()).string());
}

}  // namespace

std::string vv_fileGetResourceDir() {
    static const std::string dir = vv_utf8ToGbk(resourceDirectoryUtf8());
    return dir;
}

std::string vv_fileGetSaveDir() {
    static const std::string dir =
        vv_utf8ToGbk(withSlash(engine::FileUtils::getInstance().getWritablePath()));
    return dir;
}

// Plain concatenation: a name starting with '/' still lands under the resource directory, unlike a
// path given to vv_fileWrite.
std::string vv_fileGetResourcePath(const std::string& name) {
    return vv_fileGetResourceDir() + name;
}
std::string vv_fileGetResourceFile(const std::string& name) {
    return vv_fileGetResourcePath(name);
}
std::string vv_fileGetSavePath(const std::string& name) {
    return vv_fileGetSaveDir() + name;
}

std::vector<unsigned char> vv_fileGetResourceData(const std::string& name) {
    return engine::FileUtils::getInstance().getDataFromFile(vv_gbkToUtf8(vv_fileGetResourcePath(name)));
}

// Copies the bytes unchanged, with zero bytes kept and no text conversion, so the string has the
// file's own encoding.
std::string vv_fileGetResourceString(const std::string& name) {
    const std::vector<unsigned char> data = vv_fileGetResourceData(name);
    return {data.begin(), data.end()};
}

bool vv_fileWrite(const std::string& path, const void* bytes, std::size_t length) {
    // Null with length 0 is allowed because data() of an empty vector may be null; such a call
    // writes an empty file.
    if (bytes == nullptr && length > 0) return false;
    const std::string target = !path.empty() && path.front() == '/' ? path : vv_fileGetSavePath(path);
    const std::string_view data = length > 0 ? std::string_view(static_cast<const char*>(bytes), length) : "";
    return engine::FileUtils::getInstance().writeStringToFile(data, vv_gbkToUtf8(target));
}

bool vv_fileWrite(const std::string& path, const std::vector<unsigned char>& data) {
    return vv_fileWrite(path, data.data(), data.size());
}

bool vv_fileWrite(const std::string& path, const std::string& text) {
    return vv_fileWrite(path, text.data(), text.size());
}

bool vv_fileIsSuffix(const std::string& name, const std::string& suffix) {
    // The size comparison also keeps the subtraction below from wrapping around. For "Hero.PNG"
    // and ".png", 8 - 4 = 4 cuts out ".PNG", which matches once lowered.
    if (suffix.size() < 2 || suffix.front() != '.' || name.size() < suffix.size()) return false;
    return vv_stringToLower(name.substr(name.size() - suffix.size())) == vv_stringToLower(suffix);
}

bool vv_fileIsDataEquals(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // The address test only saves comparing a buffer with itself; the result would be the same
    // without it.
    return &a == &b || a == b;
}
