// The bar progress timer: the midpoint and change rate decide which part of the sprite shows, the
// image is cut (not squeezed), and the percentage is clamped.
#include "engine/scene/ProgressTimer.h"
#include "render_fixture.h"

using namespace engine;
using render_test::pixelNear;

namespace {

const Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, NONE = render_test::BACKGROUND;

class ProgressRender : public render_test::RenderTest {};

TEST_F(ProgressRender, MidpointAndRateChooseTheShownPartWithoutStretching) {
    // A 4 x 1 texture red, red, blue, blue drawn 80 x 20: quarters at x 0-20, 20-40, 40-60, 60-80.
    Texture2D* texture = Texture2D::create(render_test::imageOf(4, 1, {RED, RED, BLUE, BLUE}));
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percentage;
        Color4B quarters[4];
    } cases[] = {
        {"from the left, half", {0, 0}, {1, 0}, 50, {RED, RED, NONE, NONE}},
        {"from the left, quarter", {0, 0}, {1, 0}, 25, {RED, NONE, NONE, NONE}},
        {"from the right, half", {1, 0}, {1, 0}, 50, {NONE, NONE, BLUE, BLUE}},
        {"from the middle, half", {0.5f, 0}, {1, 0}, 50, {NONE, RED, BLUE, NONE}},
        {"empty", {0, 0}, {1, 0}, 0, {NONE, NONE, NONE, NONE}},
        {"over full is full", {0, 0}, {1, 0}, 150, {RED, RED, BLUE, BLUE}},
        {"vertical rate keeps all columns", {0, 0}, {0, 1}, 50, {RED, RED, BLUE, BLUE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithTexture(texture);
        ProgressTimer* bar = ProgressTimer::create(sprite);
        ASSERT_NE(bar, nullptr);
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        EXPECT_LE(bar->getPercentage(), 100);
        bar->setAnchorPoint({0, 0});
        bar->setScale(20, 20);
        bar->setPosition(0, 20);  // rows 20..40 from the bottom
        Image image = drawFrame(bar);
        // Linear filtering mixes neighbouring texels a little near their borders.
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(pixelNear(image, 20 * q + 10, frameY(25), c.quarters[q], 8)) << q;
        // The vertical bar shows the lower half only.
        bool vertical = c.rate.y > 0;
        EXPECT_TRUE(pixelNear(image, 10, frameY(35), vertical ? NONE : c.quarters[0]));
    }
}

TEST_F(ProgressRender, ShownRectAndTintFollowTheTimer) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::create(Image::filled(10, 4, {255, 255, 255, 255})));
    ProgressTimer* bar = ProgressTimer::create(sprite);
    EXPECT_EQ(bar->getContentSize(), Size(10, 4));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);
    EXPECT_EQ(bar->getShownRect(), Rect(0, 0, 3, 4));
    bar->setColor({0, 255, 0});
    bar->setOpacity(128);
    bar->setAnchorPoint({0, 0});
    bar->setScale(10);
    Image image = drawFrame(bar);
    EXPECT_TRUE(pixelNear(image, 15, frameY(20), {0, 128, 0, 255}, 3));
    EXPECT_TRUE(pixelNear(image, 35, frameY(20), NONE));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
