// Inert debug hints and stack information; see DebugHints.h.
#include "framework/util/DebugHints.h"

namespace {

// This flag is the only state here: the setter stores it and the getter returns it, but create()
// doesn't consult it, so enabling hints still produces none.
bool hintsEnabled = false;

}  // namespace

VVStackInfo VVStackInfo::getInfoByStackLevel(int) {
    return {};
}

VVStackInfo VVStackInfo::getInfoByAddr(const void*) {
    return {};
}

VVRectHint* VVRectHint::create(const std::string&, engine::Node*, const std::string&, int) {
    return nullptr;
}

void VVRectHint::setGlobalEnabled(bool enabled) {
    hintsEnabled = enabled;
}

bool VVRectHint::isGlobalEnabled() {
    return hintsEnabled;
}
