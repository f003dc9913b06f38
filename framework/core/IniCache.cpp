// The INI cache, its file reading, dump and start-up check; see IniCache.h.
#include "framework/core/IniCache.h"

#include <map>

#include "engine/services/FileUtils.h"
#include "framework/core/Cipher.h"
#include "framework/core/IniParser.h"
#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

// file name -> sections; engine thread only.
std::map<std::string, VVIniSections>& cache() {
    // Built on the first call, so a lookup during static initialisation still finds a constructed
    // map.
    static std::map<std::string, VVIniSections> files;
    return files;
}

// The resource's bytes as stored; "" when it cannot be read (the engine logs why).
std::string readResource(const std::string& file) {
    return engine::FileUtils::getInstance().getStringFromFile(vv_gbkToUtf8(file));
}

void appendSection(std::string& text, const std::string& name, const VVIniSection& entries) {
    // GBK "节------"
    text += "\xBD\xDA------" + name + "\r\n\r\n";
    for (const auto& [key, value] : entries) text += key + "=" + value + "\r\n";
    text += "\r\n";
}

}  // namespace

// Builds the new sections first and then assigns them over the old entry, so keys that have left
// the file disappear too. Strings handed out earlier by vv_iniCacheLoad are copies and keep their
// old text.
bool vv_iniReload(const std::string& file) {
    // Returns before an entry is made, so a lookup in such a file ends at the missing-file box in
    // vv_iniCacheLoad.
    if (file.find("desktop.ini") != std::string::npos) return true;
    std::string bytes = readResource(file);
    if (vv_cipherIsEncrypted(bytes)) bytes = vv_cipherDecryptD(bytes);
    // A parse error gives an empty map here, which also replaces contents that were good before.
    cache()[file] = vv_iniParse(bytes, file);
    return true;
}

std::string vv_iniCacheLoad(const std::string& file, const std::string& section, const std::string& key) {
    auto found = cache().find(file);
    if (found == cache().end()) {
        vv_iniReload(file);
        // The first iterator is end() and does not move to the entry just inserted, hence the
        // second search.
        found = cache().find(file);
    }
    // Reached just for names that vv_iniReload skips; for other names it leaves an entry, even if
    // empty.
    if (found == cache().end()) {
        // GBK "取不到INI文件数据" / "取不到INI文件数据, file=%s"
        vv_msgBox("\xC8\xA1\xB2\xBB\xB5\xBDINI\xCE\xC4\xBC\xFE\xCA\xFD\xBE\xDD",
                  "\xC8\xA1\xB2\xBB\xB5\xBDINI\xCE\xC4\xBC\xFE\xCA\xFD\xBE\xDD, file=%s", file.c_str());
        return "";
    }
    // The section "" exists only if some key stands before the first header, so a default-section
    // lookup in a file that starts with a header reports a missing section, not a missing key.
    const auto sectionFound = found->second.find(section);
    if (sectionFound == found->second.end()) {
        // GBK "找不到节section" / "找不到节section, ini=%s, section=%s"
        vv_msgBox("\xD5\xD2\xB2\xBB\xB5\xBD\xBD\xDAsection",
                  "\xD5\xD2\xB2\xBB\xB5\xBD\xBD\xDAsection, ini=%s, section=%s", file.c_str(),
                  section.c_str());
        return "";
    }
    const auto keyFound = sectionFound->second.find(key);
    if (keyFound == sectionFound->second.end()) {
        // GBK "找不到键key" / "找不到键key, ini=%s, section=%s, key=%s"
        vv_msgBox("\xD5\xD2\xB2\xBB\xB5\xBD\xBC\xFCkey",
                  "\xD5\xD2\xB2\xBB\xB5\xBD\xBC\xFCkey, ini=%s, section=%s, key=%s", file.c_str(),
                  section.c_str(), key.c_str());
        return "";
    }
    return keyFound->second;
}

void vv_iniDumpToFile(const std::string& path) {
    std::string text;
    for (const auto& [file, sections] : cache()) {
        // GBK "文件-----------------------"
        text += "\xCE\xC4\xBC\xFE-----------------------" + file + "\r\n\r\n";
        // The default section first, then the others in name order ("" sorts first anyway).
        for (const auto& [name, entries] : sections) appendSection(text, name, entries);
        text += "\r\n\r\n";
    }
    std::string target = vv_gbkToUtf8(path);
    // "dump/ini.txt" goes below the writable directory, while "/tmp/ini.txt" is used as it is.
    if (!target.starts_with('/')) target = engine::FileUtils::getInstance().getWritablePath() + target;
    engine::FileUtils::getInstance().writeStringToFile(text, target);
}

void vv_iniInit(const VVIniResourceEnumerator& enumerateResources) {
    static bool checked = false;
    // An empty enumerator leaves the flag unset, so a later call with a real one still does the
    // check.
    if (checked || !enumerateResources) return;
    checked = true;
    enumerateResources([](const std::string& path) {
        // Returning false asks for the next resource. The ending is compared case-sensitively, so
        // "A.INI" is passed over.
        if (!path.ends_with(".ini")) return false;
        if (vv_cipherIsEncrypted(readResource(path))) return false;
        // GBK "INI没有加密编码" / "INI没有加密编码, %s"
        vv_msgBox("INI\xC3\xBB\xD3\xD0\xBC\xD3\xC3\xDC\xB1\xE0\xC2\xEB",
                  "INI\xC3\xBB\xD3\xD0\xBC\xD3\xC3\xDC\xB1\xE0\xC2\xEB, %s", path.c_str());
        return true;
    });
}

void vv_iniUpdatedWin32Only(const std::string& file) {
    // GBK "INI更新, iniFile=%s\n"
    __VVLOG2("INI\xB8\xFC\xD0\xC2, iniFile=%s\n", file.c_str());
}
