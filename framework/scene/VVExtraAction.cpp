/*
 * Makes the filler action and leaves its release to autorelease.
 */
#include "framework/scene/VVExtraAction.h"

VVExtraAction* VVExtraAction::create() {
    return autoreleased(new VVExtraAction);
}
