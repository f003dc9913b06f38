// Pressing buttons through the touch path (ScreenPress.h).
#include "tools/play/ScreenPress.h"

#include "Classes/ScreenButtons.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "framework/vv.h"

namespace play {

bool tapButton(engine::HeadlessApplication& app, VVMenu* button) {
    if (!isPressable(button)) return false;
    const engine::Size size = button->getContentSize();
    // The centre is given in the button's own coordinates, 50, 20 for a 100 x 40 button, and must
    // be converted because the tap takes a world point.
    app.tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

// The lookup runs afresh on each call, against the scene running then.
bool pressButton(engine::HeadlessApplication& app, const std::string& imageName) {
    return tapButton(app, findButton(vv_sceneGetRunning(), imageName));
}

bool pressButton(engine::HeadlessApplication& app, int tag) {
    return tapButton(app, findButton(vv_sceneGetRunning(), tag));
}

}  // namespace play
