// The settings of the online side, which are data rather than code: the heartbeat's address and
// time-outs, the game's share identity and advertising ids, the makers' brand tables (more-apps and
// privacy-policy links) and the desktop's link opener. Read from INI files in UTF-8, later files
// overriding earlier ones key by key (the shipped "online.conf" of the resources, then the player's own):
//   [heartbeat]  url = https://...   (empty: no heartbeat is sent)
//                connect_timeout = 30, read_timeout = 60 (seconds)
//   [identity]   name, store_link, chartboost_id, chartboost_signature (the last two scrambled)
//   [more_apps]  1 = <fragment> <link>   rows tried in number order; a fragment such as ".brand." is
//   [privacy]    1 = <fragment> <link>   matched inside the lower-cased app id
//   [links]      opener = xdg-open       (the program handed each link to open)
// A missing file counts as empty; a value that is not a number, a row without a link and a link that
// is not http or https are reported and skipped. Texts are kept in GBK. Engine thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct VVBrandRow {
    std::string fragment;  // lower case, as it occurs in an app id
    std::string link;      // http or https
};

struct VVOnlineSettings {
    std::string heartbeatUrl;  // "" (default): no heartbeat
    int connectTimeout = 30, readTimeout = 60;
    std::string appName, storeLink, chartboostId, chartboostSignature;
    std::vector<VVBrandRow> moreApps, privacy;
    std::string linkOpener = "xdg-open";
};

// The settings in use; defaults until vv_onlineLoadSettings.
VVOnlineSettings& vv_onlineSettings();
// Reads the files in order over the defaults into vv_onlineSettings(); problems go to warnings.
void vv_onlineLoadSettings(const std::vector<std::filesystem::path>& files,
                           std::vector<std::string>& warnings);
// The same from texts, for one file's bytes: applies them over settings.
void vv_onlineApplySettings(const std::string& utf8, const std::string& fileName, VVOnlineSettings& settings,
                            std::vector<std::string>& warnings);

// True for an http:// or https:// link (scheme in any case) with a host and no blank or control byte.
bool vv_isWebLink(const std::string& url);
