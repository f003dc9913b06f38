// The online doors (OnlineServices.h), logging what they would open until the services are built.
#include "Classes/vvos/OnlineServices.h"

#include "Classes/vvos/AppIdentity.h"
#include "framework/vv.h"

void vv_shareScreen() {
    const std::string text = vv_shareGetText();
    __VVLOG2("share: a screenshot with \"%s\" (sharing is not in the desktop game yet)\n", text.c_str());
}

void vv_adShowMoreApps() {
    __VVLOG2("more apps: the maker's page is not in the desktop game yet\n");
}

void vv_show_privacypolicy() {
    __VVLOG2("privacy policy: the page is not in the desktop game yet\n");
}
