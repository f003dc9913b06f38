// Menus driven by real touches through the event dispatcher: an item fires only when the finger lifts
// on it; moving off unselects, moving back selects; disabled items and menus ignore touches; the
// menu on top swallows the touch; the pressed image shows while the finger is down.
#include <string>

#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "render_scene_fixture.h"

using namespace engine;
using render_test::pixelNear;

namespace {

// One colour for each image of the item: red normal, green pressed, grey disabled. A single pixel
// at the item's centre therefore tells which image was drawn.
const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, GRAY{128, 128, 128, 255};

// An image item that records the calls a framework button overrides.
class RecordingItem : public MenuItemImage {
public:
    // The item and its callback both keep the bare log pointer, so the string must outlive any
    // touch that can reach the item. The item comes back autoreleased: add it to a menu or retain
    // it.
    static RecordingItem* make(std::string* log) {
        auto* item = new RecordingItem;
        item->log_ = log;
        item->initWithNodes(box(RED), box(GREEN), box(GRAY), [log](Ref*) { *log += "callback "; });
        item->autorelease();
        return item;
    }
    void selected() override {
        *log_ += "selected ";
        MenuItemImage::selected();
    }
    void unselected() override {
        *log_ += "unselected ";
        MenuItemImage::unselected();
    }
    // Writes its word before calling the base, which runs the callback; that order is why a tap's
    // log ends in "activate callback ".
    void activate() override {
        *log_ += "activate ";
        MenuItemImage::activate();
    }

private:
    static Sprite* box(Color4B c) {
        return Sprite::createWithTexture(Texture2D::create(Image::filled(40, 30, c)));
    }
    std::string* log_ = nullptr;
};

class MenuTouch : public render_test::SceneRenderTest {
protected:
    // A running scene with one menu whose item covers design (40..80, 40..70).
    RecordingItem* stage() {
        scene_ = Scene::create();
        item_ = RecordingItem::make(&log_);
        // The images are 40 x 30 and the item is placed by its centre, so 60 ± 20 and 55 ± 15 give
        // the area stated above.
        item_->setPosition(60, 55);
        menu_ = Menu::createWithItem(item_);
        // With the menu at the origin, the item's position is also its place in the design area,
        // and tests can touch at the same numbers.
        menu_->setPosition(0, 0);
        scene_->addChild(menu_);
        director_->runWithScene(scene_);
        director_->mainLoop(0);
        return item_;
    }

    HeadlessApplication touches_;
    std::string log_;
    // The scene tree holds these nodes and the fixture does not retain them, so use them only
    // while they stay in the tree.
    Scene* scene_ = nullptr;
    Menu* menu_ = nullptr;
    RecordingItem* item_ = nullptr;
};

// The exact log also fixes the order on lifting: the item is unselected first and activated after.
// A move that stays on the item logs nothing, and a touch that began outside never selects it.
TEST_F(MenuTouch, ItemFiresOnlyWhenTheFingerLiftsOnIt) {
    // The edge point lies one unit inside the item's corner at (80, 70); the off point is outside
    // on both axes.
    const Vec2 on{60, 55}, off{120, 100}, edge{79, 69};
    struct Case {
        const char* name;
        std::vector<std::pair<char, Vec2>> steps;  // d(own), m(ove), u(p), c(ancel)
        const char* log;
    } cases[] = {
        {"tap", {{'d', on}, {'u', on}}, "selected unselected activate callback "},
        {"tap at the edge", {{'d', edge}, {'u', edge}}, "selected unselected activate callback "},
        {"off and lifted off", {{'d', on}, {'m', off}, {'u', off}}, "selected unselected "},
        {"off and back",
         {{'d', on}, {'m', off}, {'m', on}, {'u', on}},
         "selected unselected selected unselected activate callback "},
        {"moving inside", {{'d', on}, {'m', edge}, {'u', edge}}, "selected unselected activate callback "},
        {"down outside, up on it", {{'d', off}, {'m', on}, {'u', on}}, ""},
        {"cancelled", {{'d', on}, {'c', on}}, "selected unselected "},
    };
    // One scene serves all the cases, so each must end with nothing selected, or its state would
    // leak into the next log.
    stage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        for (auto [kind, point] : c.steps) {
            if (kind == 'd') touches_.touchDown(point);
            if (kind == 'm') touches_.touchMove(point);
            if (kind == 'u') touches_.touchUp(point);
            // Cancelling takes no point; the one listed beside 'c' is ignored.
            if (kind == 'c') touches_.touchCancel();
        }
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(menu_->getSelectedItem(), nullptr);
        EXPECT_FALSE(item_->isSelected());
    }
}

// The draw hook refreshes lastFrame_ only when the main loop runs, so each change needs a pass
// before its pixel is read.
TEST_F(MenuTouch, PressedImageShowsWhileTheFingerIsDown) {
    stage();
    director_->mainLoop(0);
    EXPECT_TRUE(pixelNear(lastFrame_, 60, frameY(55), RED));
    touches_.touchDown({60, 55});
    director_->mainLoop(0);
    EXPECT_TRUE(pixelNear(lastFrame_, 60, frameY(55), GREEN));
    touches_.touchMove({120, 100});
    director_->mainLoop(0);
    EXPECT_TRUE(pixelNear(lastFrame_, 60, frameY(55), RED));
    touches_.touchUp({120, 100});
    item_->setEnabled(false);
    director_->mainLoop(0);
    EXPECT_TRUE(pixelNear(lastFrame_, 60, frameY(55), GRAY));
}

TEST_F(MenuTouch, DisabledItemsMenusAndHiddenParentsIgnoreTouches) {
    stage();
    // Each step switches off one thing and switches the other two back on: the item at 0, the menu
    // at 1, the scene's visibility at 2. An empty log is thus due to that one alone.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        item_->setEnabled(step != 0);
        menu_->setEnabled(step != 1);
        scene_->setVisible(step != 2);
        log_.clear();
        touches_.tap({60, 55});
        EXPECT_EQ(log_, "");
    }
}

TEST_F(MenuTouch, TheMenuOnTopSwallowsTheTouch) {
    stage();
    std::string upperLog;
    RecordingItem* upper = RecordingItem::make(&upperLog);
    upper->setPosition(60, 55);
    Menu* upperMenu = Menu::createWithItem(upper);
    upperMenu->setPosition(0, 0);
    // Both items cover the same area; the higher order puts this menu in front, so it is offered
    // the touch first.
    scene_->addChild(upperMenu, 1);
    touches_.tap({60, 55});
    EXPECT_EQ(upperLog, "selected unselected activate callback ");
    EXPECT_EQ(log_, "");
    EXPECT_TRUE(menu_->getTouchListener()->isSwallowTouches());
}

TEST_F(MenuTouch, ACallbackThatRemovesTheMenuIsSafe) {
    stage();
    // Replaces the logging callback. The menu leaves the tree while its own touch is still being
    // handled, and the pass after the tap checks that the loop carries on without it.
    item_->setCallback([this](Ref*) { menu_->removeFromParent(); });
    touches_.tap({60, 55});
    director_->mainLoop(0);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
