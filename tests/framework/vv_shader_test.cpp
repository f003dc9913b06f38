// VVShader and VVShaderHueState drawn offscreen: the hue turns a red sprite round the colour wheel,
// greys and children keep their colours, opacity fades through "u_alpha" without a call, only the
// drawn rectangle of a texture is filtered and the copy follows the texture's pixels, premultiplied
// and straight texels agree, flat colour boxes turn too, and bad arguments get a message.
//
// Tolerance: 2 per channel (8-bit rounding of the matrix and of the blend).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../engine/render_fixture.h"
#include "engine/render/ColorMatrixTextureCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Sprite;
using engine::Texture2D;
using render_test::pixelNear;

constexpr int kTolerance = 2;

class HueShader : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(PROJECT_TEST_DATA_DIR "/framework/effects");
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            messages.push_back(vv_wcharToUtf8(title) + ": " + vv_wcharToUtf8(text));
        });
    }
    void TearDown() override {
        vv_osSetMsgBoxHook(nullptr);
        engine::FileUtils::getInstance().setResourceRoot("");
        RenderTest::TearDown();
    }

    // A sprite 32 x 32 points big at the frame's centre (80, 60).
    static Sprite* placed(Sprite* sprite) {
        sprite->setPosition(80, 60);
        sprite->setScale(32 / sprite->getContentSize().width);
        return sprite;
    }
    static Sprite* textured(Color4B texel, bool premultiplied) {
        Texture2D* texture = Texture2D::create(Image::filled(8, 8, texel));
        texture->setPremultipliedAlpha(premultiplied);
        return placed(Sprite::createWithTexture(texture));
    }
    static VVShaderHueState* hue(engine::Node* node, float degrees) {
        VVShaderHueState* state = VVShaderHueState::create(node, VVShader::getInstance()->getHueProgram());
        if (state) state->setHue(degrees);
        return state;
    }
    Color4B centre(engine::Node* node) { return drawFrame(node).pixelAt(80, frameY(60)); }

    std::vector<std::string> messages;
};

TEST_F(HueShader, TheHueTurnsARedSpriteRoundTheColourWheel) {
    struct Case {
        float degrees;
        Color4B expected;
    };
    // Red (1, 0, 0) turned about the grey axis: at 60 degrees it is (2/3, 2/3, -1/3), clamped.
    const Case cases[] = {{0, {255, 0, 0, 255}},   {60, {170, 170, 0, 255}}, {120, {0, 255, 0, 255}},
                          {240, {0, 0, 255, 255}}, {360, {255, 0, 0, 255}},  {-120, {0, 0, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Sprite* sprite = placed(Sprite::create("red.png"));
        ASSERT_NE(hue(sprite, c.degrees), nullptr);
        const Image frame = drawFrame(sprite);
        EXPECT_TRUE(pixelNear(frame, 80, frameY(60), c.expected, kTolerance));
        EXPECT_TRUE(pixelNear(frame, 80 + 20, frameY(60), render_test::BACKGROUND, 0));  // outside: untouched
    }
}

TEST_F(HueShader, GreysStayGreyChildrenKeepTheirColoursAndTheNodeTintGivesWayToTheProgram) {
    Sprite* grey = textured({128, 128, 128, 255}, false);
    hue(grey, 77);
    EXPECT_TRUE(pixelNear(drawFrame(grey), 80, frameY(60), {128, 128, 128, 255}, kTolerance));

    Sprite* parent = placed(Sprite::create("red.png"));
    parent->setColor({128, 128, 128});  // the hue program draws texels, not the vertex colour
    hue(parent, 120);
    Sprite* child = Sprite::create("red.png");
    child->setPosition(12, 4);  // the parent's top-right corner, in its 8 x 8 space
    parent->addChild(child);
    const Image frame = drawFrame(parent);
    EXPECT_TRUE(pixelNear(frame, 80, frameY(60), {0, 255, 0, 255}, kTolerance));
    EXPECT_TRUE(
        pixelNear(frame, 80 + 40, frameY(60), {255, 0, 0, 255}, kTolerance));  // the child, at (48, 16) x 4

    parent->setShaderState(nullptr);  // detached: plain drawing again, with the tint
    EXPECT_TRUE(pixelNear(drawFrame(parent), 80, frameY(60), {128, 0, 0, 255}, kTolerance));
}

TEST_F(HueShader, OpacityReachesUAlphaAtEveryDrawAndTheMatrixIsTheTurnAlone) {
    Sprite* sprite = placed(VVSprite::create("red.png"));  // the framework's sprite, faded by a plain call
    VVShaderHueState* state = hue(sprite, 120);
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->getHue(), 120);
    sprite->setOpacity(128);  // no updateColor: the state refreshes before it draws
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 80, frameY(60), {0, 128, 0, 255}, kTolerance));
    EXPECT_NEAR(state->getUniformFloat(VVShader::ALPHA_UNIFORM).value_or(-1), 128 / 255.0f, 1e-6f);
    EXPECT_EQ(state->getUniformMat3(VVShader::HUE_UNIFORM), VVShaderHueState::hueMatrix(120));
}

TEST_F(HueShader, StraightAndPremultipliedTexelsAndFlatBoxesTurnAlike) {
    struct Case {
        const char* what;
        Color4B texel;
        bool premultiplied;
        std::uint8_t opacity;
        Color4B expected;  // over the black background
    };
    const Case cases[] = {
        {"opaque straight", {255, 0, 0, 255}, false, 255, {0, 255, 0, 255}},
        {"half straight", {255, 0, 0, 128}, false, 255, {0, 128, 0, 255}},
        {"half premultiplied", {128, 0, 0, 128}, true, 255, {0, 128, 0, 255}},
        {"half premultiplied at half opacity", {128, 0, 0, 128}, true, 128, {0, 64, 0, 255}},
        {"opaque straight at half opacity", {255, 0, 0, 255}, false, 128, {0, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* sprite = textured(c.texel, c.premultiplied);
        sprite->setOpacity(c.opacity);
        hue(sprite, 120);
        EXPECT_TRUE(pixelNear(drawFrame(sprite), 80, frameY(60), c.expected, kTolerance));
    }
    Sprite* box = Sprite::create();
    box->setTextureRect(engine::Rect(0, 0, 32, 32));
    box->setPosition(80, 60);
    box->setColor({255, 0, 0});
    hue(box, 240);
    EXPECT_TRUE(pixelNear(drawFrame(box), 80, frameY(60), {0, 0, 255, 255}, kTolerance));
}

TEST_F(HueShader, OnlyTheDrawnRectangleIsFilteredOncePerHueAndTheCopyFollowsThePixels) {
    // A 16 x 8 texture: red on the left, blue on the right; the sprite shows the left half.
    Image pixels = Image::filled(16, 8, {255, 0, 0, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) pixels.setPixel(x, y, {0, 0, 255, 255});
    Texture2D* texture = Texture2D::create(pixels);
    Sprite* sprite = placed(Sprite::createWithTexture(texture, engine::Rect(0, 0, 8, 8)));
    VVShaderHueState* state = hue(sprite, 120);
    engine::ColorMatrixTextureCache& copies = renderer_->getColorMatrixTextures();
    copies.clear();

    const Image frame = drawFrame(sprite);
    EXPECT_TRUE(pixelNear(frame, 80 - 15, frameY(60), {0, 255, 0, 255}, kTolerance));  // no blue at the edge
    EXPECT_TRUE(pixelNear(frame, 80 + 15, frameY(60), {0, 255, 0, 255}, kTolerance));
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.bytes(), 8u * 8 * 4);  // the frame's rectangle, not the whole texture
    drawFrame(sprite);
    EXPECT_EQ(copies.size(), 1u);  // same texture, rectangle and hue: the copy is reused

    texture->updateWithImage(Image::filled(16, 8, {0, 0, 255, 255}));
    EXPECT_TRUE(
        pixelNear(drawFrame(sprite), 80, frameY(60), {255, 0, 0, 255}, kTolerance));  // blue + 120 = red
    state->setHue(240);
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 80, frameY(60), {0, 255, 0, 255}, kTolerance));
    EXPECT_EQ(copies.size(), 3u);
}

TEST_F(HueShader, TheProgramsAreCachedUnderTheirKeysAndBadArgumentsGetAMessage) {
    VVShader* shader = VVShader::getInstance();
    engine::ShaderProgramCache& cache = engine::ShaderProgramCache::getInstance();
    EXPECT_EQ(cache.getProgram(VVShader::HUE_KEY), shader->getHueProgram());
    EXPECT_EQ(cache.getProgram(VVShader::HUE_KEY_NOMVP), shader->getHueProgramNoMVP());
    EXPECT_NE(shader->getHueProgram(), shader->getHueProgramNoMVP());
    EXPECT_EQ(shader->getHueProgram()->getMatrixUniform(), "u_hue");
    EXPECT_EQ(shader->getHueProgram()->getAlphaUniform(), "u_alpha");

    Sprite* sprite = placed(Sprite::create("red.png"));
    EXPECT_EQ(VVShaderHueState::create(nullptr, shader->getHueProgram()), nullptr);
    EXPECT_EQ(VVShaderHueState::create(sprite, nullptr), nullptr);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(sprite->getShaderState(), nullptr);

    VVShaderHueState* state = hue(sprite, 120);
    messages.clear();
    state->setHue(std::nanf(""));
    state->setHue(INFINITY);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FLOAT_EQ(state->getHue(), 120);
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 80, frameY(60), {0, 255, 0, 255}, kTolerance));

    // A state moved to a second node leaves the first.
    Sprite* other = placed(Sprite::create("red.png"));
    other->setShaderState(state);
    EXPECT_EQ(sprite->getShaderState(), nullptr);
    EXPECT_EQ(state->getOwner(), other);
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 80, frameY(60), {255, 0, 0, 255}, kTolerance));
}

TEST(HueMatrix, KeepsTheGreyAxisAndAddsTurns) {
    for (float degrees : {0.0f, 33.0f, 120.0f, 200.0f, -75.0f}) {
        SCOPED_TRACE(degrees);
        const auto m = VVShaderHueState::hueMatrix(degrees);
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(m[row * 3] + m[row * 3 + 1] + m[row * 3 + 2], 1.0f, 1e-5f);
        const auto a = VVShaderHueState::hueMatrix(degrees / 2);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                float twice = 0;
                for (int k = 0; k < 3; ++k) twice += a[r * 3 + k] * a[k * 3 + c];
                EXPECT_NEAR(twice, m[r * 3 + c], 1e-5f);
            }
    }
}

}  // namespace
