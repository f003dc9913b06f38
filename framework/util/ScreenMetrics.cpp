// Visible area, design area and window functions over the engine's director and view.
#include "framework/util/ScreenMetrics.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "framework/util/GateDesignSize.h"

namespace {

// The wish vv_frameSetLandscape records; nothing on this platform acts on it.
struct LandscapeWish {
    bool landscape = false;
    engine::Size size;
};
LandscapeWish landscapeWish;

}  // namespace

// [SECTION] Visible area

engine::Size vv_vsSize() {
    return engine::Director::getInstance()->getVisibleSize();
}
engine::Vec2 vv_vsOrigin() {
    return engine::Director::getInstance()->getVisibleOrigin();
}
engine::Rect vv_vsRect() {
    // Rect is filled in the order origin, size; each part is a separate query to the director.
    return {vv_vsOrigin(), vv_vsSize()};
}

engine::Size vv_vsSize(float fx, float fy) {
    const engine::Size size = vv_vsSize();
    return {fx * size.width, fy * size.height};
}

engine::Vec2 vv_vsAt(float fx, float fy) {
    // Both axes go through the one-argument helpers, so the visible origin is already included and
    // must not be added again. With the default 720 x 1280 area at (0, 0), fractions (0.5, 0.25)
    // give (360, 320).
    return {vv_vsX(fx), vv_vsY(fy)};
}
engine::Vec2 vv_vsAt(engine::Vec2 fractions) {
    return vv_vsAt(fractions.x, fractions.y);
}

float vv_vsWidth() {
    return vv_vsSize().width;
}
float vv_vsHeight() {
    return vv_vsSize().height;
}
float vv_vsWidth(float f) {
    return f * vv_vsWidth();
}
float vv_vsHeight(float f) {
    return f * vv_vsHeight();
}
float vv_vsX() {
    return vv_vsOrigin().x;
}
float vv_vsY() {
    return vv_vsOrigin().y;
}
float vv_vsX(float f) {
    // The fraction is not clamped: 0 is the left edge, 1 the right edge, and values outside that
    // range land beyond the area. With origin x 40 and width 640, f = 0.25 gives 40 + 160 = 200.
    return vv_vsX() + vv_vsWidth(f);
}
float vv_vsY(float f) {
    return vv_vsY() + vv_vsHeight(f);
}

// [SECTION] Design area

engine::Size vv_dsSize() {
    return engine::Director::getInstance()->getWinSize();
}
engine::Vec2 vv_dsOrigin() {
    return {};
}

engine::Vec2 vv_dsCenter() {
    const engine::Size size = vv_dsSize();
    // No origin is added because the design area starts at (0, 0). This point differs from
    // vv_vsAt(0.5, 0.5) when the visible area is not centred in the design area.
    return {size.width / 2, size.height / 2};
}

float vv_dsWidth() {
    return vv_dsSize().width;
}
float vv_dsHeight() {
    return vv_dsSize().height;
}

// [SECTION] Window

bool vv_frameIsLandscape() {
    const engine::View* view = engine::Director::getInstance()->getView();
    if (view == nullptr) return false;
    const engine::Size frame = view->getFrameSize();
    // The comparison is strict, so a square window counts as portrait.
    return frame.width > frame.height;
}

void vv_frameUpdate() {
    vv_dsAutoSet();
}

void vv_frameSetLandscape(bool landscape, engine::Size size) {
    // Both fields are overwritten together, so a call without a size also replaces an earlier
    // recorded size with the default one.
    landscapeWish = {landscape, size};
}

void vv_frameSetTitle(const std::string&) {}
void vv_frameUpdateTitle() {}
void vv_frameSetDestopCenter() {}
void vv_frameSetZoomFactor(float) {}
bool vv_frameIsZoom() {
    return false;
}
void vv_frameSwitchZoom() {}
