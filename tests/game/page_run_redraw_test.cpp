// Drawing only what changed, on a real level: the level screen played through its opening and a few
// turns on the offscreen renderer, with the director drawing only frames in which something drawn
// changed. Every frame it skipped is drawn afresh as the always-drawing loop would have drawn it, and
// the pixels must be those the screen still shows; still frames once the board rests are skipped.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/View.h"
#include "engine/render/FrameCapture.h"
#include "engine/scene/Scene.h"
#include "page_run_fixture.h"
#include "tools/play/Bot.h"

namespace {

constexpr int kLevel = 20;  // 9 x 9 plain pieces, a move limit and the full HUD
constexpr unsigned kSettlingFrames = 90, kStillFrames = 60;

class Redraw : public page_run_test::LevelScreen {
protected:
    void SetUp() override {
        LevelScreen::SetUp();
        renderer_ = engine::SdlRenderer::createOffscreen(720, 1280);
        ASSERT_NE(renderer_, nullptr);
        engine::Director* director = engine::Director::getInstance();
        engine::attachRendererToView(*director->getView(), *renderer_);
        director->setDrawHook([this](engine::Scene* scene) {
            renderer_->beginFrame({0, 0, 0, 255});
            if (scene) scene->visit(*renderer_, engine::AffineTransform::identity());
            renderer_->endFrame();
        });
        director->setDrawOnlyChanges(true);
    }
    void TearDown() override {
        engine::Director* director = engine::Director::getInstance();
        director->setDrawOnlyChanges(false);
        director->setDrawHook(nullptr);
        LevelScreen::TearDown();
    }

    // Runs frames one at a time until done() holds, at most maxFrames; each skipped frame is checked.
    template <typename Done>
    void runChecked(Done done, unsigned maxFrames) {
        for (unsigned i = 0; i < maxFrames && !done(); ++i) {
            run(1);
            if (engine::Director::getInstance()->wasFrameDrawn()) {
                ++drawn_;
                continue;
            }
            ++skipped_;
            const engine::Image shown = renderer_->readPixels();
            const engine::Image always = engine::captureFrame(*renderer_);
            ASSERT_EQ(shown.getPixels(), always.getPixels()) << "frame " << framesRun() << " was left stale";
        }
    }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    unsigned drawn_ = 0, skipped_ = 0;
};

TEST_F(Redraw, SkippedFramesShowThePixelsTheAlwaysDrawingLoopDraws) {
    PageData::getInstance()->currentLevel = kLevel;
    PageRun* page = open(PROJECT_RESOURCES_DIR "/tiled/TiledMap" + std::to_string(kLevel) + ".tmx");
    ASSERT_NE(page, nullptr);
    stage(1);
    runChecked([page] { return page->inputOpen; }, 900);
    ASSERT_TRUE(page->inputOpen);
    for (int turn = 0; turn < 2 && page->outcome == PageRun::Outcome::Playing; ++turn) {
        play::Move largest;
        for (const play::Move& move : play::legalMoves(*page))
            if (move.cells.size() > largest.cells.size()) largest = move;
        ASSERT_FALSE(largest.cells.empty());
        tapCell(page, largest.tag);
        runChecked([page] { return page->inputOpen; }, 900);
        // The score rolls on for a while after input opens; then only the blinking cues change.
        runChecked([] { return false; }, kSettlingFrames);
        const unsigned skippedBefore = skipped_;
        runChecked([] { return false; }, kStillFrames);
        EXPECT_GE(skipped_ - skippedBefore, kStillFrames - 4)
            << "turn " << turn << ": a resting board is redrawn";
    }
    EXPECT_GT(drawn_, 60u);
}

}  // namespace
