// Frame capture: the running scene read back as the screen shows it, a node drawn on its own, a
// snapshot texture that redraws the frame (the pause and defeat screens' background), and clear
// refusals when there is nothing to capture.
#include "engine/render/FrameCapture.h"
#include "engine/scene/Layer.h"
#include "render_scene_fixture.h"

using namespace engine;
using render_test::pixelNear;

namespace {

class Capture : public render_test::SceneRenderTest {
protected:
    // Left half blue, a red square at (100, 40) and a green one at (30, 90), both 20 x 20.
    Scene* levelScene() {
        Scene* scene = colourScene({0, 0, 255});
        Sprite* right = Sprite::create();
        right->setTextureRect(Rect(0, 0, WIDTH / 2.0f, HEIGHT));
        right->setColor({40, 40, 40});
        right->setAnchorPoint({0, 0});
        right->setPosition(WIDTH / 2.0f, 0);
        scene->addChild(right);
        red_ = square({255, 0, 0}, {100, 40});
        scene->addChild(red_);
        scene->addChild(square({0, 255, 0}, {30, 90}));
        return scene;
    }

    static Sprite* square(Color3B colour, Vec2 at) {
        Sprite* sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, 20, 20));
        sprite->setColor(colour);
        sprite->setPosition(at);
        return sprite;
    }

    static int differingPixels(const Image& a, const Image& b, int tolerance) {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y) {
            for (int x = 0; x < a.getWidth(); ++x) {
                if (!render_test::near(a.pixelAt(x, y), b.pixelAt(x, y), tolerance)) ++count;
            }
        }
        return count;
    }

    Sprite* red_ = nullptr;
};

}  // namespace

TEST_F(Capture, RunningSceneIsCapturedExactlyAsTheDirectorDrewIt) {
    director_->runWithScene(levelScene());
    director_->mainLoop(1 / 60.0f);
    const Image drawn = lastFrame_;
    ASSERT_FALSE(drawn.empty());

    const Image captured = captureFrame(*renderer_, render_test::BACKGROUND);
    ASSERT_EQ(captured.getWidth(), WIDTH);
    ASSERT_EQ(captured.getHeight(), HEIGHT);
    EXPECT_EQ(captured.getPixels(), drawn.getPixels());
    EXPECT_TRUE(pixelNear(captured, 100, frameY(40), {255, 0, 0, 255}));

    // The capture leaves nothing behind: the next frame is drawn as before.
    director_->mainLoop(1 / 60.0f);
    EXPECT_EQ(lastFrame_.getPixels(), drawn.getPixels());
}

TEST_F(Capture, NodeIsDrawnAloneAtItsPlaceOverTheClearColour) {
    director_->runWithScene(levelScene());
    const Image image = renderNodeToImage(*renderer_, red_, {10, 20, 30, 255});
    EXPECT_TRUE(pixelNear(image, 100, frameY(40), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(image, 30, frameY(90), {10, 20, 30, 255}));  // the green square is not drawn
    EXPECT_TRUE(pixelNear(image, 5, frameY(5), {10, 20, 30, 255}));
    EXPECT_TRUE(renderNodeToImage(*renderer_, nullptr).empty());
}

// What the pause screen does: a sprite of the snapshot texture covers the screen with the level.
TEST_F(Capture, SnapshotTextureRedrawsTheFrameAsASprite) {
    director_->setRenderer(renderer_.get());
    director_->runWithScene(levelScene());
    director_->mainLoop(1 / 60.0f);
    const Image level = lastFrame_;

    RefPtr<Texture2D> snapshot = captureFrameTexture(render_test::BACKGROUND);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->getPixelsWide(), WIDTH);
    EXPECT_EQ(snapshot->getPixelsHigh(), HEIGHT);

    Scene* pause = Scene::create();
    Sprite* background = Sprite::createWithTexture(snapshot.get());
    background->setAnchorPoint({0, 0});
    pause->addChild(background);
    director_->replaceScene(pause);
    director_->mainLoop(1 / 60.0f);
    EXPECT_EQ(differingPixels(lastFrame_, level, 2), 0);
}

TEST_F(Capture, NothingToCaptureGivesAnEmptyImageAndAMessage) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(captureFrame().empty());
    EXPECT_EQ(captureFrameTexture(), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the director has no renderer"), std::string::npos) << log;

    director_->setRenderer(renderer_.get());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(captureFrame().empty());
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no running scene to capture"), std::string::npos) << log;
}
