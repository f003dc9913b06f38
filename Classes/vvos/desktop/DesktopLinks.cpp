// Confirmed link opening for the desktop (DesktopLinks.h) and the platform's rating, link and
// confirmation calls built on it.
#include "Classes/vvos/desktop/DesktopLinks.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/Platform.h"
#include "Classes/vvos/Rating.h"
#include "framework/util/Log.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

// Handed to posix_spawnp so that the opener inherits the game's environment variables.
extern char** environ;

namespace desktop {

namespace {

// A static inside the function is built on first use, so the dialog can be set at any point of
// startup. Until then it is an empty function, which confirm treats as no dialog.
ConfirmFunction& confirmDialog() {
    static ConfirmFunction dialog;
    return dialog;
}

// Confirms, then opens; a refused link is said before anything is asked.
void confirmAndOpen(const std::string& title, const std::string& text, const std::string& url,
                    const std::string& yes, const std::string& no) {
    // openLink makes the same test, but only after the player has answered; testing here avoids
    // asking about a link that would then be refused.
    if (!vv_isWebLink(url)) {
        __VVUTF8LOG2("link refused (only http and https links open): \"%s\"\n", url.c_str());
        vv_osMsgBox(L"Link", L"This link cannot be opened: it is not a web (http or https) address.");
        return;
    }
    if (confirm(title, text, yes, no) == Answer::Yes) openLink(url);
}

}  // namespace

void setConfirmDialog(ConfirmFunction dialog) {
    confirmDialog() = std::move(dialog);
}

Answer confirm(const std::string& title, const std::string& text, const std::string& yes,
               const std::string& no) {
    // Dismissed rather than No matters to vv_osRate: there No calls vv_setNeverRate, so a run
    // without a dialog would switch rating off without anyone being asked.
    if (!confirmDialog()) {
        __VVUTF8LOG2("no dialog to ask \"%s\" (headless run): nothing opened\n", title.c_str());
        return Answer::Dismissed;
    }
    return confirmDialog()(title, text, yes, no);
}

bool openLink(const std::string& url) {
    if (!vv_isWebLink(url)) {
        __VVUTF8LOG2("link refused (only http and https links open): \"%s\"\n", url.c_str());
        return false;
    }
    const std::string opener = vv_onlineSettings().linkOpener;
    // The array ends with a null pointer, as POSIX requires. The casts only satisfy the char*
    // parameter type; opener and url outlive the call.
    std::vector<char*> argv = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp searches PATH for the opener and returns the error number itself instead of
    // setting errno, so strerror gets error.
    if (const int error = posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0) {
        __VVUTF8LOG2("cannot start the link opener %s: %s\n", opener.c_str(), std::strerror(error));
        return false;
    }
    // The opener may take a while (it can start the browser itself): reaped aside, so the game goes on.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    // True means only that the opener was started: its exit status is dropped, so a page that
    // failed to open goes unnoticed here.
    return true;
}

}  // namespace desktop

// Takes GBK texts and converts them before use, since the dialog and the opener work with UTF-8. A
// bad store link is only logged, without the message box that confirmAndOpen shows.
void vv_osRate(const std::string& name, const std::string& url) {
    const std::string game = vv_gbkToUtf8(name);
    const std::string link = vv_gbkToUtf8(url);
    if (!vv_isWebLink(link)) {
        __VVUTF8LOG2("rating: the store link \"%s\" is no web address; nothing offered\n", link.c_str());
        return;
    }
    switch (desktop::confirm("Rate " + game, "Enjoying " + game + "? Rate it on its store page:\n" + link,
                             "Rate now", "Never ask again")) {
        case desktop::Answer::Yes:
            desktop::openLink(link);
            break;
        case desktop::Answer::No:
            // The no button reads "Never ask again", so No is stored as a lasting refusal, while
            // closing the dialog changes nothing and leaves the offer open for another time.
            vv_setNeverRate();
            break;
        case desktop::Answer::Dismissed:
            break;
    }
}

void vv_osConfirmURL(const std::string& title, const std::string& text, const std::string& url,
                     const std::string& yes, const std::string& no) {
    // All five texts arrive as GBK, the link included, and the link is tested only after its
    // conversion.
    desktop::confirmAndOpen(vv_gbkToUtf8(title), vv_gbkToUtf8(text), vv_gbkToUtf8(url), vv_gbkToUtf8(yes),
                            vv_gbkToUtf8(no));
}

// Unlike the two functions above, it uses the link as it comes, without a GBK conversion, both in
// the question and for the opener.
void vv_osShowLink(const std::string& url) {
    desktop::confirmAndOpen("Open in your browser", "Open this page in your web browser?\n" + url, url,
                            "Open", "Cancel");
}
