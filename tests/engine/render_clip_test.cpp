// Clipping: the view's scissor box (design points) cuts drawing to the matching frame pixels, the
// outer clip of transitions intersects it, and the design-to-frame mapping follows the view.
#include "engine/director/View.h"
#include "engine/scene/Sprite.h"
#include "render_fixture.h"

using namespace engine;
using render_test::pixelNear;

namespace {

const Color4B RED{255, 0, 0, 255};

class ClipRender : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Frame 160 x 120 showing a design area of 80 x 60: two pixels per point.
        view_ = View::create("clip", Size(WIDTH, HEIGHT));
        view_->retain();
        view_->setDesignResolutionSize(80, 60, ResolutionPolicy::NoBorder);
        attachRendererToView(*view_, *renderer_);
        cover_ = Sprite::create();
        cover_->setTextureRect(Rect(0, 0, 80, 60));
        cover_->setColor({255, 0, 0});
        cover_->setAnchorPoint({0, 0});
    }
    void TearDown() override {
        view_->release();
        RenderTest::TearDown();
    }

    // Counts red pixels and checks they all lie in the pixel box (x0, y0)-(x1, y1), top-left origin.
    int redPixelsOnlyIn(const Image& image, int x0, int y0, int x1, int y1) {
        int inside = 0, outside = 0;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                if (image.pixelAt(x, y) != RED) continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside) += 1;
            }
        }
        EXPECT_EQ(outside, 0);
        return inside;
    }

    View* view_ = nullptr;
    Sprite* cover_ = nullptr;
};

TEST_F(ClipRender, DesignPointsMapToFramePixelsThroughTheView) {
    Sprite* dot = Sprite::create();
    dot->setTextureRect(Rect(0, 0, 2, 2));
    dot->setAnchorPoint({0, 0});
    dot->setPosition(10, 50);  // design (10..12, 50..52) = frame x 20..24, y (from top) 16..20
    Image image = drawFrame(dot);
    EXPECT_EQ(redPixelsOnlyIn(image, 20, 16, 24, 20), 0);  // white dot: not red
    dot->setColor({255, 0, 0});
    image = drawFrame(dot);
    EXPECT_EQ(redPixelsOnlyIn(image, 20, 16, 24, 20), 16);
}

TEST_F(ClipRender, ScissorBoxCutsDrawingAndSwitchingItOffRestoresTheWholeFrame) {
    view_->setScissorEnabled(true);
    view_->setScissorInPoints(10, 10, 20, 15);  // pixels x 20..60, y from the bottom 20..50
    EXPECT_EQ(redPixelsOnlyIn(drawFrame(cover_), 20, HEIGHT - 50, 60, HEIGHT - 20), 40 * 30);

    // The box persists across frames until changed; the clear covers the whole frame regardless.
    Image again = drawFrame(cover_, {0, 0, 255, 255});
    EXPECT_TRUE(pixelNear(again, 5, 5, {0, 0, 255, 255}));
    EXPECT_EQ(redPixelsOnlyIn(again, 20, HEIGHT - 50, 60, HEIGHT - 20), 40 * 30);

    view_->setScissorEnabled(false);
    EXPECT_EQ(redPixelsOnlyIn(drawFrame(cover_), 0, 0, WIDTH, HEIGHT), WIDTH * HEIGHT);
}

TEST_F(ClipRender, BoxChangesInsideOneFrameApplyToWhatIsDrawnAfterThem) {
    Sprite* second = Sprite::create();
    second->setTextureRect(Rect(0, 0, 80, 60));
    second->setColor({0, 255, 0});
    second->setAnchorPoint({0, 0});
    renderer_->beginFrame(render_test::BACKGROUND);
    view_->setScissorEnabled(true);
    view_->setScissorInPoints(0, 0, 40, 60);  // left half
    cover_->visit(*renderer_, AffineTransform::identity());
    view_->setScissorInPoints(40, 0, 40, 60);  // right half
    second->visit(*renderer_, AffineTransform::identity());
    view_->setScissorEnabled(false);
    Image image = renderer_->readPixels();
    renderer_->endFrame();
    EXPECT_TRUE(pixelNear(image, 79, 60, RED, 0));
    EXPECT_TRUE(pixelNear(image, 80, 60, {0, 255, 0, 255}, 0));
}

TEST_F(ClipRender, OuterClipIntersectsTheScissorBoxAndEmptyIntersectionsDrawNothing) {
    view_->setScissorEnabled(true);
    view_->setScissorInPoints(10, 10, 20, 15);             // pixels x 20..60, y (top) 70..100
    renderer_->setOuterClip(Rect(40, 0, WIDTH - 40, 80));  // x 40.., y ..80
    EXPECT_EQ(redPixelsOnlyIn(drawFrame(cover_), 40, 70, 60, 80), 20 * 10);
    renderer_->setOuterClip(Rect(100, 0, 10, 10));  // disjoint
    EXPECT_EQ(redPixelsOnlyIn(drawFrame(cover_), 0, 0, 0, 0), 0);
    EXPECT_EQ(renderer_->getFrameStats().drawCalls, 0u);
    view_->setScissorInPoints(10, 10, 0, 15);  // zero width box
    renderer_->setOuterClip(std::nullopt);
    EXPECT_EQ(redPixelsOnlyIn(drawFrame(cover_), 0, 0, 0, 0), 0);
}

TEST_F(ClipRender, ViewOutlivingItsRendererDoesNotReachIt) {
    {
        auto other = SdlRenderer::createOffscreen(8, 8);
        attachRendererToView(*view_, *other);
    }
    view_->setScissorEnabled(true);  // the listener finds the renderer gone and does nothing
    view_->setScissorInPoints(1, 1, 1, 1);
    EXPECT_FALSE(renderer_->getScissor().has_value());
}

}  // namespace
