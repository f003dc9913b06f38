// Debug switches; see DebugSwitches.h.
#include "framework/util/DebugSwitches.h"

#include "framework/util/OsServices.h"

// Gives the framework its debug answers, two forwarded from the OS services and one constant; only
// the Ctrl answer is kept.
bool vv_dbgIsDebuggerPresent() {
    return vv_osIsDebuggerPresent();
}

bool vv_dbgIsSystemFontEnabled() {
    return false;
}

bool vv_dbgIsBootupWithCtrl() {
    static const bool ctrlAtFirstCall = vv_osIsCtrlDown();
    return ctrlAtFirstCall;
}
