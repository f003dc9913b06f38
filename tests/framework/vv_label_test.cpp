// VVLabel drawn offscreen with the built bitmap fonts and the system fonts: font styles and
// corrections from a GBK vvfont.ini fixture (tests/data/framework/widgets) applied apart from the
// logical position and scale, also under actions; GBK text reaching the engine as UTF-8 and drawn as
// Chinese; the text in its GBK and wide forms; fonts that cannot be used.
#include <string>

#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "widget_fixture.h"

namespace {

using engine::Vec2;

const std::string kWidgetsDir = PROJECT_TEST_DATA_DIR "/framework/widgets";
const std::string kLevelGbk =
    "\xB5\xDA"
    "12"
    "\xB9\xD8";  // GBK "第12关"
const std::string kLevelUtf8 = "第12关";
const std::wstring kLevelWide = L"第12关";
const std::string kCorrectionGbk =
    "\xB2\xE2\xCA\xD4"
    "fnt";  // GBK "测试fnt"

bool sameImage(const engine::Image& a, const engine::Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return false;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            if (!render_test::near(a.pixelAt(x, y), b.pixelAt(x, y), 0)) return false;
        }
    }
    return true;
}

int drawnPixels(const engine::Image& image) {
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            count += render_test::near(image.pixelAt(x, y), render_test::BACKGROUND, 0) ? 0 : 1;
        }
    }
    return count;
}

class Label : public widget_test::WidgetScreen {
protected:
    void SetUp() override {
        WidgetScreen::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({kWidgetsDir});  // the fixture's vvfont.ini first
        vv_osSetLogSink([this](const wchar_t* text) { logged += vv_wcharToUtf8(text); });
    }
    void TearDown() override {
        vv_osSetLogSink(nullptr);
        WidgetScreen::TearDown();
    }
    // Where the engine draws the label's anchor (its engine position, as the label has no parent).
    static Vec2 drawnAt(const engine::Node* label) { return label->convertToWorldSpaceAR(Vec2()); }
    engine::Image drawn(engine::Node* node) {
        draw(node);
        return lastFrame_;
    }

    std::string logged;
};

TEST_F(Label, StartsAtTheVisibleCentre) {
    VVLabel* label = VVLabel::createWithBMFont("fonts/fnt32.fnt", "12");
    EXPECT_EQ(label->getPosition(), vv_vsAt(0.5f, 0.5f));
    EXPECT_EQ(drawnAt(label), vv_vsAt(0.5f, 0.5f));
    EXPECT_TRUE(label->isBitmapFont());
}

// Style fnt32 = "fonts/fnt%d.fnt,32,3,-2,1.5,0.5": the bitmap font fonts/fnt32.fnt, drawn 3 right,
// 2 down and at 150 % x 50 % of what the caller sets and reads back; pixel for pixel the engine's own
// label at the corrected place and scale.
TEST_F(Label, StyleCorrectionsApplyApartFromTheLogicalValues) {
    VVLabel* label = VVLabel::createWithINI("fnt32", "SCORE 100");
    ASSERT_TRUE(label->isBitmapFont());
    EXPECT_EQ(label->getPositionOffset(), Vec2(3, -2));
    EXPECT_EQ(label->getScaleFactor(), Vec2(1.5f, 0.5f));
    label->setPosition(100, 50);
    EXPECT_EQ(label->getPosition(), Vec2(100, 50));
    EXPECT_EQ(drawnAt(label), Vec2(103, 48));
    float x = 0, y = 0;
    label->getPosition(&x, &y);
    EXPECT_EQ(Vec2(x, y), Vec2(100, 50));
    label->setPositionX(200);
    label->setPositionY(300);
    EXPECT_EQ(drawnAt(label), Vec2(203, 298));
    label->setScale(2);
    EXPECT_FLOAT_EQ(label->getScale(), 2);
    EXPECT_FLOAT_EQ(label->getScaleY(), 2);
    label->setScaleY(4);
    EXPECT_FLOAT_EQ(label->getScaleX(), 2);
    EXPECT_FLOAT_EQ(label->getScaleY(), 4);

    engine::Label* plain = engine::Label::createWithBMFont("fonts/fnt32.fnt", "SCORE 100");
    plain->setPosition(203, 298);
    plain->setScale(3, 2);
    EXPECT_GT(drawnPixels(drawn(plain)), 500);
    EXPECT_TRUE(sameImage(drawn(label), drawn(plain)));
    EXPECT_TRUE(boxes.empty());
}

// The correction 测试fnt = "10,-20,2,3,255,0,0" moves the logical position, sets the logical scale
// (the style's factors still apply on top) and the colour.
TEST_F(Label, CorrectionMovesScalesAndColoursTheLabel) {
    VVLabel* label = VVLabel::createWithINI("fnt32", "88");
    label->setPosition(100, 50);
    label->modifyByINI(kCorrectionGbk, "vvfont.ini", "");
    EXPECT_EQ(label->getPosition(), Vec2(110, 30));
    EXPECT_EQ(drawnAt(label), Vec2(113, 28));
    EXPECT_FLOAT_EQ(label->getScaleX(), 2);
    EXPECT_FLOAT_EQ(label->getScaleY(), 3);
    const engine::Rect box = label->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, label->getContentSize().width * 3);
    EXPECT_FLOAT_EQ(box.size.height, label->getContentSize().height * 1.5f);
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_TRUE(boxes.empty());
}

// Moves and scales run by actions are logical too: without that, a corrected label would take the
// correction twice at the end of a move and jump at the start of a scale.
TEST_F(Label, ActionsMoveAndScaleTheLogicalValues) {
    engine::Scene* scene = engine::Scene::create();
    VVLabel* label = VVLabel::createWithINI("fnt32", "7");
    label->setPosition(100, 50);
    scene->addChild(label);
    show(scene);
    label->runAction(engine::MoveBy::create(0.2f, Vec2(20, 10)));
    label->runAction(engine::ScaleTo::create(0.2f, 2));
    director_->mainLoop(0.1f);  // the actions' first step, at their start
    EXPECT_EQ(drawnAt(label), Vec2(103, 48));
    EXPECT_FLOAT_EQ(label->getBoundingBox().size.width, label->getContentSize().width * 1.5f);
    director_->mainLoop(0.1f);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.5f);  // half way from 1 to 2
    EXPECT_EQ(drawnAt(label), Vec2(113, 53));
    for (int i = 0; i < 2; ++i) director_->mainLoop(0.1f);
    EXPECT_EQ(label->getPosition(), Vec2(120, 60));
    EXPECT_EQ(drawnAt(label), Vec2(123, 58));
    EXPECT_FLOAT_EQ(label->getScaleX(), 2);
    EXPECT_FLOAT_EQ(label->getScaleY(), 2);
    EXPECT_FLOAT_EQ(label->getBoundingBox().size.width, label->getContentSize().width * 3);
}

// "missing.ttf，24" with the GBK full-width comma: a TrueType label of 24 points (the system fonts
// stand in for the missing file); the line width applies to TrueType styles and not to bitmap ones.
TEST_F(Label, TrueTypeStyleTakesSizeAndLineWidth) {
    VVLabel* label = VVLabel::createWithINI("ttf24", "Moves", engine::TextHAlignment::Center, 100);
    EXPECT_FALSE(label->isBitmapFont());
    EXPECT_FLOAT_EQ(label->getFontSize(), 24);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 100);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Top);
    EXPECT_GT(label->getContentSize().height, 0);
    EXPECT_FLOAT_EQ(
        VVLabel::createWithINI("fnt32", "Moves", engine::TextHAlignment::Left, 100)->getMaxLineWidth(), 0);
}

// GBK text reaches the engine as UTF-8 and is drawn as the Chinese characters, exactly as the
// engine's label draws the UTF-8 text; the GBK bytes taken as they are would draw something else.
TEST_F(Label, GbkTextIsDrawnAsChinese) {
    VVLabel* label = VVLabel::createWithSystemFont(kLevelGbk, 40, "Arial");
    label->setPosition(200, 300);
    EXPECT_EQ(label->getString(), kLevelGbk);
    EXPECT_EQ(static_cast<engine::Label*>(label)->getString(), kLevelUtf8);
    EXPECT_EQ(label->getWString(), kLevelWide);

    engine::Label* utf8 = engine::Label::createWithSystemFont(kLevelUtf8, "Arial", 40);
    utf8->setPosition(200, 300);
    const engine::Image expected = drawn(utf8);
    EXPECT_GT(drawnPixels(expected), 200);
    EXPECT_TRUE(sameImage(drawn(label), expected));
    engine::Label* bytes = engine::Label::createWithSystemFont(
        "\xB5\xDA"
        "12"
        "\xB9\xD8",
        "Arial", 40);
    bytes->setPosition(200, 300);
    EXPECT_FALSE(sameImage(drawn(bytes), expected));
}

TEST_F(Label, TextKeepsItsGbkAndWideForms) {
    VVLabel* label = VVLabel::createWithBMFont("fonts/fnt32.fnt", "");
    label->setString("Level 7");  // ASCII goes to the engine as it is
    EXPECT_EQ(static_cast<engine::Label*>(label)->getString(), "Level 7");
    EXPECT_EQ(label->getWString(), L"Level 7");

    label->setWString(kLevelWide);
    EXPECT_EQ(static_cast<engine::Label*>(label)->getString(), kLevelUtf8);
    EXPECT_EQ(label->getString(), kLevelGbk);
    EXPECT_EQ(label->getWString(), kLevelWide);

    label->setString(kLevelGbk);
    EXPECT_EQ(static_cast<engine::Label*>(label)->getString(), kLevelUtf8);
    EXPECT_EQ(label->getWString(), kLevelWide);
    EXPECT_EQ(label->getString(), kLevelGbk);
}

// A font that cannot be used gives a label all the same: it keeps its text and place, draws nothing.
TEST_F(Label, UnusableFontsGiveAnEmptyLabel) {
    VVLabel* missing = VVLabel::createWithBMFont("fonts/none.fnt", "12");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getString(), "12");
    EXPECT_EQ(missing->getPosition(), vv_vsAt(0.5f, 0.5f));
    EXPECT_EQ(drawnPixels(drawn(missing)), 0);

    VVLabel* notAFont = VVLabel::createWithINI("notafont", "12");
    ASSERT_NE(notAFont, nullptr);
    EXPECT_NE(logged.find("notafont"), std::string::npos);
    EXPECT_EQ(drawnPixels(drawn(notAFont)), 0);

    // A style that is not there: the INI lookup's message box, then the same empty label.
    VVLabel* unknown = VVLabel::createWithINI("fnt99", "12");
    ASSERT_NE(unknown, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("fnt99"), std::string::npos);
    unknown->setPosition(10, 10);
    EXPECT_EQ(drawnAt(unknown), Vec2(10, 10));
}

}  // namespace
