// The gold shop (PageGoldShop.h).
#include "Classes/PageGoldShop.h"

#include <cstdio>
#include <vector>

#include "Classes/PageData.h"
#include "Classes/ShopPanel.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using engine::Vec2;

namespace {

// How far the hidden panel is lifted before it drops back into place.
constexpr float kDrop = 1000;
const engine::Color3B kAmountColour{255, 255, 0};

// One step of the tiles' jiggle: product, seconds, scale x and y, times.
struct Jiggle {
    // Index 0 to 3, added to kTileTag to find the tile. An index outside that range would find no
    // tile or the wrong node, since the amount labels' tags start right after the tiles'.
    int product;
    float seconds, x, y;
    unsigned times;
};
constexpr Jiggle kJiggles[] = {{1, 0.3f, 0.95f, 1.05f, 2}, {2, 0.2f, 0.7f, 0.95f, 1},
                               {1, 0.1f, 1.05f, 0.75f, 1}, {3, 0.4f, 0.95f, 1.05f, 1},
                               {0, 0.4f, 1.05f, 1.25f, 1}, {2, 0.3f, 0.7f, 0.95f, 1},
                               {3, 0.5f, 1.05f, 1.05f, 2}, {0, 0.2f, 1.05f, 0.95f, 1}};

// Product 0 uses "p17-03.png1" and product 3 "p17-06.png1"; numbers 01 and 02 are the panel and
// the heading.
std::string tileName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "p17-0%d.png1", n + 3);
    return name;
}

}  // namespace

PageGoldShop* PageGoldShop::create() {
    return engine::createAutoreleased<PageGoldShop>();
}

bool PageGoldShop::init() {
    PageData* data = PageData::getInstance();
    // goldShopReady is tested before anything is built and cleared right after, so a second create
    // is refused until close sets it again.
    if (!data->goldShopReady || !engine::Layer::init()) return false;
    data->goldShopReady = 0;
    content = shoppanel::createCover();
    addChild(content);
    // Has to come before the addTile calls, which read priceTexts and productValues for each
    // product.
    initShop(kShopId, {12, 32, 64, 108});
    // Captures nothing of the panel: it fetches the record when the purchase arrives, so it does
    // not depend on content, which close sets to null.
    onPurchased = [](std::int32_t amount) {
        PageData* record = PageData::getInstance();
        record->gold += amount;
        // Saved at once: a purchase must survive the game being killed right after it.
        record->saveNow();
    };

    VVSprite* panel = VVSprite::create("p17-01.png1");
    panel->setVisible(false);
    content->addChild(panel, 0, kPanelTag);
    VVMenu* closeButton = VVMenu::createWithImage("p2-01.png1");
    closeButton->setVisible(false);
    closeButton->setMenuCallback([this](VVMenu*) {
        shoppanel::playClick();
        close();
    });
    content->addChild(closeButton, 2, kCloseTag);
    VVSprite* heading = VVSprite::create("p17-02.png1");
    heading->setVisible(false);
    content->addChild(heading, 1, kHeadingTag);
    // The tiles are placed relative to the panel, so they are added while it still stands at its
    // resting place; enter, which moves it, comes last.
    for (int n = 0; n < kProducts; ++n) addTile(n, panel);
    enter();
    return true;
}

void PageGoldShop::addTile(int n, engine::Node* panel) {
    const std::string name = tileName(n);
    VVMenu* button = VVMenu::createWithImage(name);
    const engine::Size size = button->getContentSize();
    engine::Layer* tile = engine::Layer::create();
    tile->setContentSize(size);
    // With the anchor counted, the position set below is the tile's centre. The button and price
    // inside it are placed from its lower left corner, hence their half-size offsets.
    tile->setIgnoreAnchorPointForPosition(false);
    tile->setAnchorPoint({0.5f, 0.5f});  // the jiggle squeezes the tile about its centre
    const Vec2 place = vv_gatePositionRelateTo("p17-01.png1", panel, name, nullptr);
    tile->setPosition(place);
    tile->setVisible(false);
    button->setPosition(size.width / 2, size.height / 2);
    button->setMenuCallback([this, n](VVMenu*) {
        shoppanel::playClick();
        buyProduct(n);
    });
    tile->addChild(button, 0, n);
    VVLabel* price = VVLabel::createWithINI("fnt64", priceTexts[static_cast<std::size_t>(n)]);
    price->setPosition(size.width / 2, size.height / 2);
    tile->addChild(price, 1);
    content->addChild(tile, 1, kTileTag + n);

    VVLabel* amount =
        VVLabel::createWithINI("fnt64", shoppanel::number(productValues[static_cast<std::size_t>(n)]));
    amount->setColor(kAmountColour);
    amount->setVisible(false);
    // Measured from the tile's centre, so the amount sits on its tile's top left.
    amount->setPosition(place + Vec2(-0.2f * size.width, 0.4f * size.height));
    // The amount is a child of content, not of the tile, so the jiggle does not stretch it. Its
    // higher z-order keeps it drawn above the tile.
    content->addChild(amount, 2, kAmountTag + n);
}

// Looks up the panel and tiles by tag and builds actions on them, so all of them must already be
// on content.
void PageGoldShop::enter() {
    engine::Node* panel = content->getChildByTag(kPanelTag);
    std::vector<engine::FiniteTimeAction*> jiggles;
    for (const Jiggle& step : kJiggles) {
        // Each squeeze is followed by its reciprocal, so a tile ends every step at the scale it
        // began with and does not drift over endless rounds. Steps run one after another: the
        // first takes 2 x (0.3 + 0.3) = 1.2 seconds, the full table 6.4.
        jiggles.push_back(engine::TargetedAction::create(
            content->getChildByTag(kTileTag + step.product),
            engine::Repeat::create(
                engine::Sequence::create(engine::ScaleBy::create(step.seconds, step.x, step.y),
                                         engine::ScaleBy::create(step.seconds, 1 / step.x, 1 / step.y)),
                step.times)));
    }
    engine::Node* shown = content;
    // The panel rises while still invisible, is shown, then falls by the same distance, so the two
    // relative moves cancel out and it lands where it was created.
    content->runAction(engine::Sequence::create(
        engine::TargetedAction::create(panel, engine::MoveBy::create(0.1f, Vec2(0, kDrop))),
        engine::TargetedAction::create(panel, engine::Show::create()),
        engine::TargetedAction::create(panel, engine::MoveBy::create(0.2f, Vec2(0, -kDrop))),
        engine::CallFunc::create([shown] {
            for (engine::Node* child : shown->getChildren()) child->setVisible(true);
        }),
        engine::CallFunc::create(
            [shown, jiggle = engine::RefPtr<engine::Sequence>(engine::Sequence::create(jiggles))] {
                // Starts only after the 0.3 second entrance. The RefPtr in the capture keeps the
                // prepared sequence alive until then, as no node is running it yet.
                shown->runAction(engine::RepeatForever::create(jiggle.get()));
            })));
}

// Gives back the goldShopReady lock and drops the panel with all its children. The shop layer
// itself stays with its parent.
void PageGoldShop::close() {
    PageData::getInstance()->goldShopReady = 1;
    content->removeFromParent();
    content = nullptr;
}
