// The share entry points over the platform's vv_osShareScreen.
#include "Classes/vvos/Sharing.h"

#include "Classes/vvos/AppIdentity.h"
#include "Classes/vvos/Platform.h"

// vv_shareScreen runs the game's callback before building the text, so a name or link set there is
// included; vv_shareScreenText passes its text on without that callback.
void vv_shareScreen() {
    vv_call_callback();
    vv_osShareScreen(vv_shareGetText());
}

void vv_shareScreenText(const std::string& text) {
    vv_osShareScreen(text);
}

std::string vv_shareGetText() {
    return "Check out " + vv_get_app_name() + " on Google Play! " + vv_get_app_url();
}

void vv_shareSetAppStore(const std::string&, const std::string&) {}

void vv_shareSetGooglePlay(const std::string&, const std::string&) {}
