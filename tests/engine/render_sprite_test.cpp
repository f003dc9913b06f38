// Sprites drawn by the offscreen software renderer: transforms cover the right pixels, texture
// rectangles, frames and flips pick the right texels, colour and opacity tint and cascade, blend
// modes mix as stated; images and the texture cache handle files and bad input.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "render_fixture.h"

using namespace engine;
using render_test::pixelNear;

namespace {

const Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, GREEN{0, 255, 0, 255}, WHITE{255, 255, 255, 255};

class SpriteRender : public render_test::RenderTest {
protected:
    Sprite* solidSprite(int w, int h, Color4B color) {
        Texture2D* texture = Texture2D::create(Image::filled(w, h, color));
        return Sprite::createWithTexture(texture);
    }
};

struct TransformCase {
    const char* name;
    float rotation, skewX, skewY, scaleX, scaleY;
    Vec2 anchor;
};

// Every pixel whose neighbourhood lies wholly inside (or outside) the sprite's transformed rectangle
// must be sprite-coloured (or background); pixels on the edge may be either.
TEST_F(SpriteRender, AffineTransformsCoverExactlyTheTransformedRectangle) {
    const TransformCase cases[] = {
        {"rotated 30", 30, 0, 0, 1, 1, {0.5f, 0.5f}},
        {"rotated -120, corner anchor", -120, 0, 0, 1, 1, {0, 0}},
        {"rotated 90", 90, 0, 0, 1, 1, {0.5f, 0.5f}},
        {"skewed x 30", 0, 30, 0, 1, 1, {0.5f, 0.5f}},
        {"skewed y -25 and rotated 15", 15, 0, -25, 1, 1, {0.5f, 0.5f}},
        {"non-uniform scale, flipped", 10, 0, 0, 1.5f, -0.6f, {0.3f, 0.8f}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = solidSprite(40, 30, RED);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(80, 60);
        sprite->setRotation(c.rotation);
        sprite->setSkewX(c.skewX);
        sprite->setSkewY(c.skewY);
        sprite->setScale(c.scaleX, c.scaleY);
        Image frame = drawFrame(sprite);
        AffineTransform toNode = sprite->getWorldToNodeTransform();
        auto inside = [&](float fx, float fy) {
            Vec2 p = toNode.apply({fx, HEIGHT - fy});
            return p.x >= 0 && p.x <= 40 && p.y >= 0 && p.y <= 30;
        };
        int covered = 0, mismatches = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                float cx = x + 0.5f, cy = y + 0.5f;
                int in = 0;
                for (auto [dx, dy] : {std::pair{-1.2f, -1.2f}, {1.2f, -1.2f}, {-1.2f, 1.2f}, {1.2f, 1.2f}}) {
                    in += inside(cx + dx, cy + dy);
                }
                if (in != 0 && in != 4) continue;
                Color4B expected = in == 4 ? RED : render_test::BACKGROUND;
                if (!render_test::near(frame.pixelAt(x, y), expected, 2)) ++mismatches;
                covered += in == 4;
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(covered, 40 * 30 * std::abs(c.scaleX * c.scaleY) * 0.7f);
    }
}

TEST_F(SpriteRender, SubRectangleFlipsAndRotatedFramesPickTheRightTexels) {
    // Texture 2 x 1: red | blue.
    Texture2D* pair = Texture2D::create(render_test::imageOf(2, 1, {RED, BLUE}));
    // The same picture stored turned clockwise: a 1 x 2 texture, red on top, blue below.
    Texture2D* turned = Texture2D::create(render_test::imageOf(1, 2, {RED, BLUE}));

    struct Case {
        const char* name;
        Sprite* sprite;
        bool flipX, flipY;
        Color4B left, right;
    } cases[] = {
        {"whole texture", Sprite::createWithTexture(pair), false, false, RED, BLUE},
        {"turned by the node", Sprite::createWithTexture(turned), false, false, RED, BLUE},
        {"flipped x", Sprite::createWithTexture(pair), true, false, BLUE, RED},
        {"flipped y only", Sprite::createWithTexture(pair), false, true, RED, BLUE},
        {"right texel", Sprite::createWithTexture(pair, Rect(1, 0, 1, 1)), false, false, BLUE, BLUE},
        {"rotated frame", Sprite::createWithSpriteFrame(SpriteFrame::create(turned, Rect(0, 0, 2, 1), true)),
         false, false, RED, BLUE},
        {"rotated frame flipped",
         Sprite::createWithSpriteFrame(SpriteFrame::create(turned, Rect(0, 0, 2, 1), true)), true, false,
         BLUE, RED},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.sprite, nullptr);
        c.sprite->setFlippedX(c.flipX);
        c.sprite->setFlippedY(c.flipY);
        c.sprite->setPosition(30, 20);
        if (c.sprite->getTexture() == turned && !c.sprite->isTextureRectRotated()) {
            c.sprite->setRotation(-90);  // counter-clockwise: the top (red) comes to the left
            c.sprite->setScale(20, 20);
        } else {
            c.sprite->setScale(40 / c.sprite->getContentSize().width, 20);
        }
        Image frame = drawFrame(c.sprite);
        EXPECT_TRUE(pixelNear(frame, 15, frameY(20), c.left));
        EXPECT_TRUE(pixelNear(frame, 45, frameY(20), c.right));
        EXPECT_TRUE(pixelNear(frame, 55, frameY(20), render_test::BACKGROUND));
    }
}

TEST_F(SpriteRender, TrimmedFrameSitsAtItsOffsetInsideTheOriginalSize) {
    // A 10 x 10 picture trimmed to its 4 x 4 right-top part: offset (+3, +3) from the centre.
    Texture2D* texture = Texture2D::create(Image::filled(4, 4, GREEN));
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 4, 4), false, Vec2(3, 3), Size(10, 10));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(4);
    sprite->setPosition(20, 20);
    Image image = drawFrame(sprite);
    EXPECT_TRUE(pixelNear(image, 20 + 4 * 8, frameY(20 + 4 * 8), GREEN));  // inside the trimmed part
    EXPECT_TRUE(pixelNear(image, 20 + 4 * 4, frameY(20 + 4 * 4), render_test::BACKGROUND));  // trimmed away
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

TEST_F(SpriteRender, ColourAndOpacityTintAndCascadeToChildrenOnlyWhenEnabled) {
    for (bool cascade : {false, true}) {
        SCOPED_TRACE(cascade ? "cascading" : "not cascading");
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(cascade);
        parent->setCascadeColorEnabled(cascade);
        parent->setOpacity(128);
        parent->setColor({255, 0, 255});
        Sprite* child = solidSprite(20, 20, WHITE);
        child->setAnchorPoint({0, 0});
        child->setPosition(10, 10);
        child->setColor({255, 255, 0});  // yellow tint: blue channel dropped
        parent->addChild(child);
        Image image = drawFrame(parent);
        Color4B expected = cascade ? Color4B{128, 0, 0, 255} : Color4B{255, 255, 0, 255};
        EXPECT_TRUE(pixelNear(image, 20, frameY(20), expected, 3));
    }
}

TEST_F(SpriteRender, BlendModesMixWithTheBackgroundAsStated) {
    const Color4B background{100, 200, 40, 255};
    struct Case {
        const char* name;
        Color4B texel;
        BlendMode mode;
        bool premultiplied;
        Color4B expected;
    } cases[] = {
        {"alpha", {255, 0, 0, 128}, BlendMode::Alpha, false, {178, 100, 20, 255}},
        {"additive", {100, 20, 0, 255}, BlendMode::Additive, false, {200, 220, 40, 255}},
        {"additive half", {100, 20, 0, 128}, BlendMode::Additive, false, {150, 210, 40, 255}},
        {"premultiplied", {128, 0, 0, 128}, BlendMode::PremultipliedAlpha, true, {178, 100, 20, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* texture = Texture2D::create(Image::filled(8, 8, c.texel));
        texture->setPremultipliedAlpha(c.premultiplied);
        Sprite* sprite = Sprite::createWithTexture(texture);
        EXPECT_EQ(sprite->getBlendMode(), c.premultiplied ? BlendMode::PremultipliedAlpha : BlendMode::Alpha);
        sprite->setBlendMode(c.mode);
        sprite->setPosition(40, 40);
        sprite->setScale(4);
        Image image = drawFrame(sprite, background);
        EXPECT_TRUE(pixelNear(image, 40, frameY(40), c.expected, 3));
    }
}

TEST_F(SpriteRender, TexturelessRectangleDrawsItsColourAndEmptySpriteDrawsNothing) {
    Sprite* box = Sprite::create();
    Image empty = drawFrame(box);
    EXPECT_TRUE(pixelNear(empty, 0, frameY(0), render_test::BACKGROUND));
    box->setTextureRect(Rect(0, 0, 30, 20));
    box->setColor({0, 0, 255});
    box->setPosition(50, 50);
    Image image = drawFrame(box);
    EXPECT_TRUE(pixelNear(image, 50, frameY(50), BLUE));
    EXPECT_TRUE(pixelNear(image, 50, frameY(62), render_test::BACKGROUND));
}

TEST_F(SpriteRender, TextureChangeAndChangedPixelsShowAtTheNextDraw) {
    Texture2D* texture = Texture2D::create(Image::filled(4, 4, RED));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(30, 30);
    sprite->setScale(5);
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), RED));
    texture->updateWithImage(Image::filled(4, 4, GREEN));
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), GREEN));
    sprite->setTexture(Texture2D::create(Image::filled(4, 4, BLUE)));
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), BLUE));
    // A resized offscreen frame loses the old uploads; textures upload again.
    ASSERT_TRUE(renderer_->resizeOffscreen(WIDTH, HEIGHT));
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), BLUE));
}

class ImageFiles : public render_test::RenderTest {
protected:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("render_sprite_test_" + std::to_string(::getpid()));
    void SetUp() override {
        RenderTest::SetUp();
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        RenderTest::TearDown();
    }
};

TEST_F(ImageFiles, PngRoundTripKeepsPixelsAndTheCacheLoadsAFileOnce) {
    Image original = render_test::imageOf(3, 2, {RED, GREEN, BLUE, {10, 20, 30, 0}, {1, 2, 3, 128}, WHITE});
    std::string path = (dir_ / "round.png").string();
    ASSERT_TRUE(original.saveToPNG(path));
    Image loaded;
    ASSERT_TRUE(loaded.initWithFile(path));
    ASSERT_EQ(loaded.getWidth(), 3);
    ASSERT_EQ(loaded.getHeight(), 2);
    for (int i = 0; i < 6; ++i) {
        if (original.pixelAt(i % 3, i / 3).a == 0) continue;  // colour under zero alpha is not kept
        EXPECT_EQ(loaded.pixelAt(i % 3, i / 3), original.pixelAt(i % 3, i / 3)) << i;
    }
    Texture2D* first = TextureCache::getInstance().addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextureCache::getInstance().addImage(path), first);
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), first);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
}

// A texture read from a file keeps one copy of its pixels while it is drawn: the renderer's. Its own
// are dropped at the upload and decoded again when they are asked for or another renderer draws it;
// textures made from pixels, and pixels replaced later, stay in memory.
TEST_F(ImageFiles, FileTexturesDropTheirPixelsOnceUploadedAndReadTheFileAgainWhenAsked) {
    const std::string path = (dir_ / "red.png").string();
    ASSERT_TRUE(Image::filled(4, 4, RED).saveToPNG(path));
    Texture2D* texture = TextureCache::getInstance().addImage(path);
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(30, 30);
    sprite->setScale(5);
    EXPECT_TRUE(texture->hasPixelsInMemory());
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), RED));
    EXPECT_FALSE(texture->hasPixelsInMemory());
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getContentSize(), Size(4, 4));
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), RED)) << "the renderer's copy draws on";

    // Another renderer uploads from the file again.
    auto other = SdlRenderer::createOffscreen(WIDTH, HEIGHT);
    other->beginFrame(render_test::BACKGROUND);
    sprite->visit(*other, AffineTransform::identity());
    EXPECT_TRUE(pixelNear(other->readPixels(), 30, frameY(30), RED));
    other->endFrame();

    // Asked for, the pixels come back from the file and stay.
    EXPECT_EQ(texture->getImage().pixelAt(1, 1), RED);
    drawFrame(sprite);
    EXPECT_TRUE(texture->hasPixelsInMemory());

    // Replaced pixels are no longer the file's: they stay.
    texture->updateWithImage(Image::filled(4, 4, GREEN));
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), GREEN));
    EXPECT_TRUE(texture->hasPixelsInMemory());
    EXPECT_EQ(texture->getSourceFile(), "");

    // A file gone by the time its pixels are wanted again: an empty image, nothing drawn, no crash.
    const std::string gone = (dir_ / "gone.png").string();
    ASSERT_TRUE(Image::filled(4, 4, BLUE).saveToPNG(gone));
    Texture2D* vanishing = TextureCache::getInstance().addImage(gone);
    ASSERT_NE(vanishing, nullptr);
    sprite->setTexture(vanishing);
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), BLUE));
    std::filesystem::remove(gone);
    EXPECT_TRUE(vanishing->getImage().empty());
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), BLUE)) << "the upload still draws";
}

// Prefetched files decode on worker threads; the textures then made of them are those of a plain
// load. Missing and broken files are left to addImage, which refuses them as usual.
TEST_F(ImageFiles, PrefetchedFilesGiveTheTexturesAPlainLoadGives) {
    const Image original = render_test::imageOf(2, 2, {RED, GREEN, BLUE, {9, 8, 7, 200}});
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        paths.push_back((dir_ / ("prefetched" + std::to_string(i) + ".png")).string());
        ASSERT_TRUE(original.saveToPNG(paths.back()));
    }
    const std::string broken = (dir_ / "broken.png").string();
    std::ofstream(broken) << "\x89PNG\r\n\x1a\n not an image";
    const std::string missing = (dir_ / "missing.png").string();
    TextureCache& cache = TextureCache::getInstance();
    std::vector<std::string> all = paths;
    all.insert(all.end(), {broken, missing, paths[0]});
    cache.prefetch(all);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Texture2D* texture = cache.addImage(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getImage().getPixels(), original.getPixels());
        EXPECT_EQ(cache.addImage(path), texture);
    }
    EXPECT_EQ(cache.addImage(broken), nullptr);
    EXPECT_EQ(cache.addImage(missing), nullptr);
    cache.prefetch({paths[1]});  // cached already: nothing to do
    EXPECT_EQ(cache.size(), paths.size());
}

// Decoding on first use: an intact PNG gives at once a texture of its declared size without pixels;
// they come when it is drawn (then are dropped again as usual) or read, also from a prefetch. Broken
// and cut files are still refused; a file whose chunks are whole but whose data is garbled gives a
// texture that draws nothing and reads as empty.
TEST_F(ImageFiles, DecodingOnFirstUseGivesSizedTexturesAndThePixelsWhenDrawnOrRead) {
    struct DecodingAtLoad {
        ~DecodingAtLoad() { TextureCache::getInstance().setDecodingOnFirstUse(false); }
    } restore;
    TextureCache& cache = TextureCache::getInstance();
    cache.setDecodingOnFirstUse(true);
    const std::string red = (dir_ / "red.png").string(), pattern = (dir_ / "pattern.png").string();
    ASSERT_TRUE(Image::filled(4, 4, RED).saveToPNG(red));
    const Image original = render_test::imageOf(2, 2, {RED, GREEN, BLUE, {9, 8, 7, 200}});
    ASSERT_TRUE(original.saveToPNG(pattern));

    Texture2D* texture = cache.addImage(red);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(4, 4));
    EXPECT_FALSE(texture->hasPixelsInMemory());
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(30, 30);
    sprite->setScale(5);
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), RED));
    EXPECT_FALSE(texture->hasPixelsInMemory()) << "dropped after the upload";
    EXPECT_EQ(cache.addImage(red), texture);

    cache.prefetch({pattern});
    Texture2D* prefetched = cache.addImage(pattern);
    ASSERT_NE(prefetched, nullptr);
    EXPECT_EQ(prefetched->getPixelsWide(), 2);
    EXPECT_EQ(prefetched->getImage().getPixels(), original.getPixels());

    const std::string broken = (dir_ / "broken.png").string(), cut = (dir_ / "cut.png").string();
    std::ofstream(broken) << "\x89PNG\r\n\x1a\n not an image";
    ASSERT_TRUE(Image::filled(64, 64, RED).saveToPNG(cut));
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    EXPECT_EQ(cache.addImage(broken), nullptr);
    EXPECT_EQ(cache.addImage(cut), nullptr);
    EXPECT_EQ(Sprite::create(cut), nullptr);

    const std::string garbled = (dir_ / "garbled.png").string();
    ASSERT_TRUE(Image::filled(8, 8, BLUE).saveToPNG(garbled));
    {
        std::fstream file(garbled, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(std::filesystem::file_size(garbled)) - 16);  // inside IDAT
        file.put('\x55');
    }
    Texture2D* unreadable = cache.addImage(garbled);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(unreadable->getContentSize(), Size(8, 8));
    sprite->setTexture(unreadable);
    EXPECT_TRUE(pixelNear(drawFrame(sprite), 30, frameY(30), render_test::BACKGROUND));
    EXPECT_TRUE(unreadable->getImage().empty());
}

// Beyond the upload budget, file textures not drawn for a while give back their uploads, the longest
// unused first; one drawn lately keeps its upload, and a released one draws its pixels again.
TEST_F(ImageFiles, IdleFileTexturesBeyondTheBudgetGiveBackTheirUploads) {
    struct NoBudget {
        ~NoBudget() { TextureCache::getInstance().setUploadBudget(0); }
    } restore;
    TextureCache& cache = TextureCache::getInstance();
    const Color4B colours[] = {RED, GREEN, BLUE};
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        const std::string path = (dir_ / ("idle" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(Image::filled(16, 16, colours[i]).saveToPNG(path));
        Sprite* sprite = Sprite::createWithTexture(cache.addImage(path));
        ASSERT_NE(sprite->getTexture(), nullptr);
        sprite->setPosition(30, 30);
        sprite->retain();
        sprites.push_back(sprite);
    }
    auto endFrames = [&cache](int n) {
        for (int i = 0; i < n; ++i) cache.endDrawnFrame();
    };
    drawFrame(sprites[0]);
    endFrames(10);
    drawFrame(sprites[1]);
    endFrames(10);
    drawFrame(sprites[2]);
    endFrames(40);  // 0 and 1 are idle; 2 has been idle the shortest
    const std::size_t one = 16 * 16 * 4;
    cache.setUploadBudget(2 * one);
    drawFrame(sprites[2]);
    cache.endDrawnFrame();
    EXPECT_EQ(sprites[0]->getTexture()->getUploadedBytes(), 0u) << "the longest unused goes";
    EXPECT_EQ(sprites[1]->getTexture()->getUploadedBytes(), one) << "within the budget again";
    EXPECT_EQ(sprites[2]->getTexture()->getUploadedBytes(), one) << "drawn just now";
    EXPECT_TRUE(pixelNear(drawFrame(sprites[0]), 30, frameY(30), RED)) << "decoded and uploaded anew";
    EXPECT_EQ(sprites[0]->getTexture()->getUploadedBytes(), one);
    for (Sprite* sprite : sprites) sprite->release();
}

TEST_F(ImageFiles, BrokenOrMissingFilesFailCleanly) {
    std::string broken = (dir_ / "broken.png").string();
    std::ofstream(broken) << "\x89PNG\r\n\x1a\n this is not an image";
    std::string truncated = (dir_ / "truncated.png").string();
    ASSERT_TRUE(Image::filled(64, 64, RED).saveToPNG(truncated));
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);
    for (const std::string& path : {broken, truncated, (dir_ / "missing.png").string()}) {
        SCOPED_TRACE(path);
        Image image;
        EXPECT_FALSE(image.initWithFile(path));
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(TextureCache::getInstance().addImage(path), nullptr);
        EXPECT_EQ(Sprite::create(path), nullptr);
    }
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    EXPECT_FALSE(Image().saveToPNG((dir_ / "empty.png").string()));
    EXPECT_TRUE(Image(2, 2, std::vector<std::uint8_t>(3)).empty());  // wrong pixel count
}

}  // namespace

namespace {

TEST_F(SpriteRender, ColourLayerFillsItsRectangleWithItsColourAndOpacity) {
    LayerColor* dim = LayerColor::create({0, 0, 255, 128}, 40, 30);
    dim->setPosition(10, 10);
    Sprite* panel = solidSprite(10, 10, RED);
    panel->setPosition(20, 20);
    dim->addChild(panel);  // no cascading by default: the panel stays opaque
    Image image = drawFrame(dim, {255, 255, 255, 255});
    EXPECT_TRUE(pixelNear(image, 45, frameY(35), {127, 127, 255, 255}, 3));
    EXPECT_TRUE(pixelNear(image, 30, frameY(30), RED));
    EXPECT_TRUE(pixelNear(image, 55, frameY(35), WHITE));
}

}  // namespace
