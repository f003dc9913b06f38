// Design modes of the layout gate and the sizes they imply; see GateDesignSize.h.
#include "framework/util/GateDesignSize.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "framework/util/ScreenMetrics.h"

namespace {

struct DesignMode {
    engine::Size design;  // portrait; landscape swaps the sides
    engine::Size gate;    // portrait; landscape swaps the sides
    engine::Vec2 portraitOrigin, landscapeOrigin;
};

constexpr DesignMode kModes[] = {
    {{720, 1280}, {720, 960}, {0, 160}, {160, 0}},
    {{720, 1280}, {720, 1080}, {0, 100}, {100, 0}},
    {{768, 1280}, {720, 1024}, {24, 0}, {128, 0}},
};

struct GateState {
    int mode = 0;  // index into kModes; only the setters change it
    bool chosen = false;
    engine::Size size;    // kept gate size; width 0 = compute again
    engine::Vec2 origin;  // kept gate origin; x 0 = compute again
};
GateState gate;

const DesignMode& currentMode() {
    return kModes[gate.mode];
}

engine::Size oriented(engine::Size portrait) {
    return vv_frameIsLandscape() ? engine::Size(portrait.height, portrait.width) : portrait;
}

void chooseMode(int mode) {
    gate = {mode, true, {}, {}};
    vv_dsAutoSet();
}

}  // namespace

engine::Size vv_gateDesignSize() {
    return oriented(currentMode().design);
}

engine::Size vv_gateSize() {
    if (gate.size.width == 0) gate.size = oriented(currentMode().gate);
    return gate.size;
}

engine::Vec2 vv_gateOrigin() {
    if (gate.origin.x == 0) {
        gate.origin = vv_frameIsLandscape() ? currentMode().landscapeOrigin : currentMode().portraitOrigin;
    }
    return gate.origin;
}

void vv_dsAutoSet() {
    engine::View* view = engine::Director::getInstance()->getView();
    if (view == nullptr) return;
    const engine::Size design = vv_gateDesignSize();
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
}

void vv_gateSetDesignSize1280x720_960() {
    chooseMode(0);
}
void vv_gateSetDesignSize1280x720_1080() {
    chooseMode(1);
}
void vv_gateSetDesignSize1280x768() {
    chooseMode(2);
}
bool vv_gateIsDesignSizeChosen() {
    return gate.chosen;
}
