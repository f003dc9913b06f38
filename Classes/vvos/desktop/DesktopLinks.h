// The desktop's doors to the web: a link opens in the user's browser only after the player said yes in
// a dialog, only for http and https links, and through the link opener of the online settings
// (xdg-open by default) started directly with the link as its one argument (no shell). Rating, the
// more-apps and privacy pages and the promotions go through here (the vv_osRate, vv_osShowLink and
// vv_osConfirmURL of Platform.h). Without a confirmation dialog (a headless run) nothing opens and the
// log says why. Depends on POSIX spawning and the framework's log and text conversion. Main thread.
#pragma once

#include <functional>
#include <string>

namespace desktop {

enum class Answer { Yes, No, Dismissed };

// Asks a question (UTF-8 title, text, captions of the yes and no buttons) and waits for the answer.
using ConfirmFunction = std::function<Answer(const std::string& title, const std::string& text,
                                             const std::string& yes, const std::string& no)>;

// The dialog used from now on; an empty function: none (every question is Dismissed).
void setConfirmDialog(ConfirmFunction dialog);
Answer confirm(const std::string& title, const std::string& text, const std::string& yes,
               const std::string& no);

// Starts the link opener with the link; false, with a log line, for a link that is not http(s) or when the
// program cannot be started. Does not wait for the program.
bool openLink(const std::string& url);

}  // namespace desktop
