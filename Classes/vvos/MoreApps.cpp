// Brand-table matching and the two page openers (MoreApps.h).
#include "Classes/vvos/MoreApps.h"

#include <vector>

#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/Platform.h"
#include "framework/util/MsgBox.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

std::string& moreAppsLink() {
    static std::string link;
    return link;
}

std::string matchingLink(const std::vector<VVBrandRow>& table) {
    const std::string id = vv_stringToLower(vv_wcharToUtf8(vv_platform_get_app_id()));
    for (const VVBrandRow& row : table) {
        if (!row.fragment.empty() && id.find(row.fragment) != std::string::npos) return row.link;
    }
    return "";
}

}  // namespace

void vv_osCreateMoreAppsURL() {
    moreAppsLink() = matchingLink(vv_onlineSettings().moreApps);
    if (moreAppsLink().empty()) vv_msgBox("error", "invalid app id, can't get moreapps url");
}

const std::string& vv_osMoreAppsURL() {
    return moreAppsLink();
}

void vv_osShowMoreApps() {
    vv_osShowLink(moreAppsLink());
}

// The game's settings are asked for first, so the link is there even when nothing else needed them yet.
void vv_adShowMoreApps() {
    vv_call_callback();
    vv_osShowMoreApps();
}

void vv_show_privacypolicy() {
    const std::string link = matchingLink(vv_onlineSettings().privacy);
    if (link.empty()) {
        vv_msgBox("Invalid App ID", "Invalid App ID");
        return;
    }
    vv_osShowLink(link);
}
