#include "DemoScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace demo {

namespace {

// A rounded rectangle with a lighter top half, as RGBA pixels.
Image roundedTile(int w, int h, Color3B colour, int radius) {
    Image image = Image::filled(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int dx = std::max({radius - x, x - (w - 1 - radius), 0});
            int dy = std::max({radius - y, y - (h - 1 - radius), 0});
            if (dx * dx + dy * dy > radius * radius) continue;
            int lift = y < h / 2 ? 40 : 0;
            auto up = [lift](std::uint8_t c) { return static_cast<std::uint8_t>(std::min(255, c + lift)); };
            image.setPixel(x, y, {up(colour.r), up(colour.g), up(colour.b), 255});
        }
    }
    return image;
}

Image verticalGradient(int w, int h, Color3B top, Color3B bottom) {
    Image image = Image::filled(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y) {
        float t = static_cast<float>(y) / static_cast<float>(h - 1);
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
        Color4B c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
        for (int x = 0; x < w; ++x) image.setPixel(x, y, c);
    }
    return image;
}

// A layer that clips itself and its children to its content rectangle through the view's scissor.
class ClippedLayer : public LayerColor {
public:
    ClippedLayer(Color4B colour, Size size) : LayerColor(colour, size) {}

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        View* view = Director::getInstance()->getView();
        if (!view || !isVisible()) return LayerColor::visit(renderer, parentTransform);
        bool wasEnabled = view->isScissorEnabled();
        Rect previous = view->getScissorRect();
        Rect box = (parentTransform * getNodeToParentTransform()).applyToRect(Rect(Vec2(), getContentSize()));
        view->setScissorEnabled(true);
        view->setScissorInPoints(box.minX(), box.minY(), box.size.width, box.size.height);
        LayerColor::visit(renderer, parentTransform);
        view->setScissorInPoints(previous.minX(), previous.minY(), previous.size.width, previous.size.height);
        view->setScissorEnabled(wasEnabled);
    }
};

const Color3B TILE_COLOURS[] = {
    {231, 76, 60}, {46, 204, 113}, {52, 152, 219}, {241, 196, 15}, {155, 89, 182}};

}  // namespace

Scene* createDemoScene() {
    Director* director = Director::getInstance();
    Size size = director->getWinSize();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    Scene* scene = Scene::create();

    Sprite* background = Sprite::createWithTexture(Texture2D::create(verticalGradient(
        static_cast<int>(size.width), static_cast<int>(size.height), {40, 44, 92}, {12, 14, 30})));
    background->setAnchorPoint({0, 0});
    scene->addChild(background, -1);

    float top = origin.y + visible.height;
    Label* title = Label::createWithSystemFont("tilepop", "Arial Bold", 84);
    title->setPosition(size.width / 2, top - 130);
    scene->addChild(title);
    Label* subtitle = Label::createWithSystemFont(
        "\xe5\xbc\x95\xe6\x93\x8e\xe6\xbc\x94\xe7\xa4\xba  engine demo", "Arial", 40);
    subtitle->setColor({200, 210, 255});
    subtitle->setPosition(size.width / 2, top - 220);
    scene->addChild(subtitle);

    // A 3 x 3 board; the centre tile turns and leans.
    Node* board = Node::create();
    board->setPosition(size.width / 2, size.height / 2 + 120);
    scene->addChild(board);
    for (int i = 0; i < 9; ++i) {
        Texture2D* texture = Texture2D::create(roundedTile(120, 120, TILE_COLOURS[i % 5], 22));
        Sprite* tile = Sprite::createWithTexture(texture);
        tile->setPosition(static_cast<float>(i % 3 - 1) * 140, static_cast<float>(i / 3 - 1) * 140);
        board->addChild(tile);
        if (i == 4) {
            tile->setSkewX(12);
            tile->runAction(RepeatForever::create(RotateBy::create(4, 360)));
        }
    }

    // A button that counts taps.
    Label* taps = Label::createWithSystemFont("taps: 0", "Arial", 36);
    taps->setPosition(size.width / 2, size.height / 2 - 250);
    scene->addChild(taps);
    Sprite* normal = Sprite::createWithTexture(Texture2D::create(roundedTile(320, 110, {52, 120, 219}, 30)));
    Sprite* pressed = Sprite::createWithTexture(Texture2D::create(roundedTile(320, 110, {90, 170, 250}, 30)));
    auto* item = MenuItemImage::createWithNodes(normal, pressed, nullptr, [taps, count = 0](Ref*) mutable {
        taps->setString("taps: " + std::to_string(++count));
        std::printf("demo: button pressed (%d)\n", count);
    });
    Label* caption = Label::createWithSystemFont("Tap me", "Arial Bold", 44);
    caption->setPosition(160, 55);
    item->addChild(caption);
    item->setPosition(size.width / 2, size.height / 2 - 160);
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(0, 0);
    scene->addChild(menu);

    // A clipped strip: tiles sliding through a window narrower than their row.
    auto* strip = new ClippedLayer({255, 255, 255, 40}, Size(560, 130));
    strip->init();
    strip->autorelease();
    strip->setPosition((size.width - 560) / 2, size.height / 2 - 470);
    scene->addChild(strip);
    Node* row = Node::create();
    for (int i = 0; i < 10; ++i) {
        Sprite* tile =
            Sprite::createWithTexture(Texture2D::create(roundedTile(100, 100, TILE_COLOURS[i % 5], 18)));
        tile->setPosition(60 + 120.0f * static_cast<float>(i), 65);
        row->addChild(tile);
    }
    row->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(3, {-600, 0}), MoveBy::create(3, {600, 0}))));
    strip->addChild(row);

    // A progress bar filling from the left.
    Sprite* barImage = Sprite::createWithTexture(Texture2D::create(roundedTile(560, 28, {46, 204, 113}, 12)));
    ProgressTimer* bar = ProgressTimer::create(barImage);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(size.width / 2, origin.y + 110);
    scene->addChild(bar);
    bar->schedule([bar](float dt) { bar->setPercentage(std::fmod(bar->getPercentage() + dt * 20, 100.0f)); },
                  "fill");
    bar->setPercentage(40);
    return scene;
}

bool DemoApplication::applicationDidFinishLaunching() {
    std::puts("tilepop: the game is not built yet; showing the engine demo scene.");
    Director::getInstance()->runWithScene(createDemoScene());
    return true;
}

}  // namespace demo
