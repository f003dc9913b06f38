// Reading the online settings (OnlineSettings.h) with the framework's INI syntax.
#include "Classes/vvos/OnlineSettings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "framework/core/IniParser.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

// Turns INI text into the settings object the online side reads through vv_onlineSettings().
// vv_onlineLoadSettings starts from defaults and passes each file's bytes to
// vv_onlineApplySettings, which writes single keys straight into the settings and hands the two
// brand tables to brandRows. The number and link checks run before a value is stored, so a
// rejected value leaves the earlier one standing and adds a line to warnings. The shared object is
// replaced only after the last file, so file order decides which value wins.
bool readSeconds(const std::string& text, int* seconds) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "30" passes, while "30s" stops before the end and "" or "+5"
    // is an error. On false the caller's number is untouched.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return false;
    *seconds = value;
    return true;
}

// Rows "<number> = <fragment> <link>", in number order, replacing the table when the section is there.
std::vector<VVBrandRow> brandRows(const VVIniSection& section, const std::string& where,
                                  std::vector<std::string>& warnings) {
    // The number is kept beside its row because keys are text, where "10" would sort before "2".
    std::vector<std::pair<int, VVBrandRow>> numbered;
    for (const auto& [key, value] : section) {
        int number = 0;
        const std::size_t space = value.find_first_of(" \t");
        const std::string link = space == std::string::npos ? "" : vv_stringTrim(value.substr(space));
        if (!readSeconds(key, &number) || link.empty() || !vv_isWebLink(link)) {
            warnings.push_back(where + ": row \"" + key + "\" is not <number> = <fragment> <http(s) link>");
            continue;
        }
        numbered.push_back({number, {vv_stringToLower(value.substr(0, space)), link}});
    }
    // Stable, so rows with equal numbers, such as keys "1" and "01", keep the section's order;
    // matching stops at the first hit, which makes order matter.
    std::ranges::stable_sort(numbered, {}, &std::pair<int, VVBrandRow>::first);
    std::vector<VVBrandRow> rows;
    for (auto& [number, row] : numbered) rows.push_back(std::move(row));
    return rows;
}

}  // namespace

VVOnlineSettings& vv_onlineSettings() {
    static VVOnlineSettings settings;
    return settings;
}

bool vv_isWebLink(const std::string& url) {
    const std::string lower = vv_stringToLower(url.substr(0, 8));
    // hostAt is the length of the scheme, thus the index of the host's first character; 0 means
    // neither scheme matched.
    const std::size_t hostAt = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    if (hostAt == 0 || url.size() == hostAt || url[hostAt] == '/') return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count
    // as blanks.
    return std::ranges::none_of(url,
                                [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

void vv_onlineApplySettings(const std::string& utf8, const std::string& fileName, VVOnlineSettings& settings,
                            std::vector<std::string>& warnings) {
    const auto sections = vv_iniTryParse(utf8, fileName);
    if (!sections) {
        warnings.push_back(fileName + ": not an INI file; ignored");
        return;
    }
    auto each = [&](const char* section, auto&& apply) {
        if (auto found = sections->find(section); found != sections->end()) {
            for (const auto& [key, value] : found->second) {
                // An unknown key and a bad value both make apply return false, so they share one
                // warning.
                if (!apply(key, value))
                    warnings.push_back(fileName + ": [" + section + "] " + key + ": ignored");
            }
        }
    };
    each("heartbeat", [&](const std::string& key, const std::string& value) {
        if (key == "url") {
            // An empty url is accepted so that a later file can switch the heartbeat off.
            if (!value.empty() && !vv_isWebLink(value)) return false;
            settings.heartbeatUrl = value;
            return true;
        }
        if (key == "connect_timeout") return readSeconds(value, &settings.connectTimeout);
        if (key == "read_timeout") return readSeconds(value, &settings.readTimeout);
        return false;
    });
    each("identity", [&](const std::string& key, const std::string& value) {
        std::string* field = key == "name"                   ? &settings.appName
                             : key == "store_link"           ? &settings.storeLink
                             : key == "chartboost_id"        ? &settings.chartboostId
                             : key == "chartboost_signature" ? &settings.chartboostSignature
                                                             : nullptr;
        if (field) *field = vv_utf8ToGbk(value);
        return field != nullptr;
    });
    each("links", [&](const std::string& key, const std::string& value) {
        if (key != "opener" || value.empty()) return false;
        settings.linkOpener = value;
        return true;
    });
    if (auto found = sections->find("more_apps"); found != sections->end()) {
        // The new table replaces an earlier file's rows as a whole; the two are not merged.
        settings.moreApps = brandRows(found->second, fileName + ": [more_apps]", warnings);
    }
    if (auto found = sections->find("privacy"); found != sections->end()) {
        settings.privacy = brandRows(found->second, fileName + ": [privacy]", warnings);
    }
}

void vv_onlineLoadSettings(const std::vector<std::filesystem::path>& files,
                           std::vector<std::string>& warnings) {
    VVOnlineSettings settings;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        vv_onlineApplySettings(bytes, file.string(), settings, warnings);
    }
    // Assigning into the static object keeps references from vv_onlineSettings() valid, though
    // references to its strings or rows may not survive.
    vv_onlineSettings() = std::move(settings);
}
