// The measuring grid: the grid layer with its lines and touch crosshair, and the show/hide functions
// that keep it on the running scene.
#include "framework/util/ScanLine.h"

#include "framework/util/ScreenMetrics.h"

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "framework/util/Log.h"
#include "framework/util/ScreenMetrics.h"

using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::EventListenerTouchOneByOne;
using engine::Layer;
using engine::LayerColor;
using engine::Node;
using engine::Rect;
using engine::Scene;
using engine::Vec2;

namespace {

constexpr int LINE_COUNT = 11;  // at 0/10, 1/10 ... 10/10 of the visible area
constexpr int MIDDLE_LINE = 5;
constexpr float LINE_WIDTH = 2, BAND_WIDTH = 8, CURSOR_WIDTH = 1;
constexpr std::uint8_t BAND_OPACITY = 64;
constexpr Color3B MIDDLE_COLOUR = Color3B::RED, OTHER_COLOUR = Color3B::BLUE, CURSOR_COLOUR = Color3B::GREEN;

// Drawing order inside the grid: the red cross stays whole where blue lines cross it.
enum GridZ : int { Z_BAND, Z_LINE, Z_MIDDLE_LINE, Z_CURSOR };


Scene* runningScene() {
    return Director::getInstance()->getRunningScene();
}

// A strip of the given thickness centred on `at` (x for a vertical strip, y for a horizontal one),
// running across the whole area the other way.
LayerColor* strip(bool vertical, float at, float thickness, Color4B colour, const Rect& area) {
    if (vertical) {
        LayerColor* line = LayerColor::create(colour, thickness, area.size.height);
        line->setPosition(at - thickness / 2, area.origin.y);
        return line;
    }
    LayerColor* line = LayerColor::create(colour, area.size.width, thickness);
    line->setPosition(area.origin.x, at - thickness / 2);
    return line;
}

void addGridLines(Layer& grid, const Rect& area) {
    for (bool vertical : {true, false}) {
        const float start = vertical ? area.origin.x : area.origin.y;
        const float length = vertical ? area.size.width : area.size.height;
        for (int i = 0; i < LINE_COUNT; ++i) {
            const float at = start + length * static_cast<float>(i) / (LINE_COUNT - 1);
            const bool middle = i == MIDDLE_LINE;
            const Color3B colour = middle ? MIDDLE_COLOUR : OTHER_COLOUR;
            grid.addChild(strip(vertical, at, BAND_WIDTH, {colour, BAND_OPACITY}, area), Z_BAND);
            grid.addChild(strip(vertical, at, LINE_WIDTH, {colour, 255}, area),
                          middle ? Z_MIDDLE_LINE : Z_LINE);
        }
    }
}

void logPoint(const char* what, Vec2 point, const Rect& area) {
    const auto percent = [](float value, float start, float length) {
        return length > 0 ? 100.0 * (value - start) / length : 0.0;
    };
    __VVLOG(__FILE__, __LINE__)
    ("scan line %s: x=%.1f y=%.1f (%.1f%%, %.1f%% of the visible area)", what, static_cast<double>(point.x),
     static_cast<double>(point.y), percent(point.x, area.origin.x, area.size.width),
     percent(point.y, area.origin.y, area.size.height));
}

// The crosshair that follows a touch, and the listener that drives it. The listener claims touches
// (to hear their moves) but does not swallow them, so the scene below gets every touch as before.
void addTouchCrosshair(Layer& grid, const Rect& area) {
    Node* cursor = Node::create();
    cursor->setVisible(false);
    LayerColor* across = strip(false, 0, CURSOR_WIDTH, {CURSOR_COLOUR, 255}, area);
    LayerColor* down = strip(true, 0, CURSOR_WIDTH, {CURSOR_COLOUR, 255}, area);
    cursor->addChild(across);
    cursor->addChild(down);
    grid.addChild(cursor, Z_CURSOR);

    Layer* owner = &grid;  // the grid retains the cursor; the listener goes with the grid's cleanup
    auto place = [owner, cursor, across, down, area](engine::Touch* touch) {
        const Vec2 point = owner->convertTouchToNodeSpace(touch);
        across->setPosition(area.origin.x, point.y - CURSOR_WIDTH / 2);
        down->setPosition(point.x - CURSOR_WIDTH / 2, area.origin.y);
        cursor->setVisible(true);
        return point;
    };
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [owner, place, area](engine::Touch* touch, engine::Event*) {
        if (!owner->isVisible()) return false;
        logPoint("touch began", place(touch), area);
        return true;
    };
    listener->onTouchMoved = [place](engine::Touch* touch, engine::Event*) { place(touch); };
    listener->onTouchEnded = [owner, cursor, area](engine::Touch* touch, engine::Event*) {
        cursor->setVisible(false);
        logPoint("touch ended", owner->convertTouchToNodeSpace(touch), area);
    };
    listener->onTouchCancelled = [cursor](engine::Touch*, engine::Event*) { cursor->setVisible(false); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, &grid);
}

Layer* createGrid() {
    const Rect area = vv_vsRect();
    Layer* grid = Layer::create();
    addGridLines(*grid, area);
    addTouchCrosshair(*grid, area);
    return grid;
}

Node* findGrid() {
    Scene* scene = runningScene();
    return scene != nullptr ? scene->getChildByTag(VV_SCAN_LINE_TAG) : nullptr;
}

}  // namespace

void vv_scanLineShow() {
    Scene* scene = runningScene();
    if (scene == nullptr) {
        __VVLOG(__FILE__, __LINE__)("scan line: no running scene to show the grid on");
        return;
    }
    if (Node* grid = scene->getChildByTag(VV_SCAN_LINE_TAG)) {
        grid->setVisible(true);
        return;
    }
    scene->addChild(createGrid(), VV_SCAN_LINE_Z_ORDER, VV_SCAN_LINE_TAG);
}

void vv_scanLineHide() {
    if (Scene* scene = runningScene()) scene->removeChildByTag(VV_SCAN_LINE_TAG);
}

bool vv_scanLineIsShowing() {
    const Node* grid = findGrid();
    return grid != nullptr && grid->isVisible();
}

void vv_scanLineSwitch() {
    if (vv_scanLineIsShowing()) {
        vv_scanLineHide();
    } else {
        vv_scanLineShow();
    }
}
