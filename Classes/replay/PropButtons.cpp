// The props' buttons of the level screen (PropButtons.h).
#include "Classes/replay/PropButtons.h"

#include "Classes/PageRun.h"
#include "framework/scene/VVLabel.h"
#include "framework/scene/VVMenu.h"

namespace play {

namespace {

// Finds the prop buttons in the level screen's HUD by tag and tells whether one stands still and
// where to press it. findButton picks a node, then drops it if anything from it up to the HUD
// layer is hidden. buttonStill repeats that lookup and walks the same chain for running actions.
constexpr int kColours = 6;

// The prop shop's sale button: the button held beside the price label (tag 2) on the shop.
const engine::Node* shopSaleButton(const engine::Node& shop) {
    constexpr int kPriceTag = 2;
    for (const engine::Node* holder : shop.getChildren()) {
        // A child without that tag gives null, which the cast passes on, so holders with no price
        // label are skipped.
        if (!dynamic_cast<const VVLabel*>(holder->getChildByTag(kPriceTag))) continue;
        for (const engine::Node* child : holder->getChildren()) {
            if (dynamic_cast<const VVMenu*>(child)) return child;
        }
    }
    return nullptr;
}

}  // namespace

const VVMenu* findButton(const PageRun& page, Button which, int value) {
    if (value < 1) return nullptr;
    const engine::Node* hud = page.hudLayer;
    const engine::Node* cover = hud->getChildByTag(PageRun::kPropCoverTag);
    const engine::Node* found = nullptr;
    switch (which) {
        case Button::Use:
        case Button::Buy:
            // The tag is a base plus the value, so a value above kPropCount could land on the tag
            // of some other node.
            if (value <= PageRun::kPropCount)
                found = hud->getChildByTag(
                    (which == Button::Use ? PageRun::kUseButtonTag : PageRun::kBuyButtonTag) + value);
            break;
        case Button::Sale:
            // The palette is looked up under the same cover tag, so the diamond counter must be
            // present too before the cover is taken for the shop. The value is not compared with
            // the shop's prop.
            found =
                cover && hud->getChildByTag(PageRun::kDiamondCounterTag) ? shopSaleButton(*cover) : nullptr;
            break;
        case Button::Paint:
            // The colour buttons carry their colour as tag; the close button's tag (7) is no colour.
            if (const engine::Node* palette = cover ? cover->getChildByTag(PageRun::kPaletteTag) : nullptr)
                found = value <= kColours ? palette->getChildByTag(value) : nullptr;
            break;
        case Button::None:
            break;
    }
    // Stops short of the HUD layer, whose own visibility is not tested. With nothing found the
    // loop is skipped and the cast returns null.
    for (const engine::Node* at = found; at && at != hud; at = at->getParent()) {
        if (!at->isVisible()) return nullptr;
    }
    return dynamic_cast<const VVMenu*>(found);
}

bool buttonStill(const PageRun& page, Button which, int value) {
    // Parents count as well, because a sliding holder moves a button that runs no action itself.
    for (const engine::Node* at = findButton(page, which, value); at && at != page.hudLayer;
         at = at->getParent()) {
        if (at->getNumberOfRunningActions() > 0) return false;
    }
    return true;
}

engine::Vec2 buttonTouchPoint(const VVMenu& button) {
    const engine::Node* item = button.getItem();
    return item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2});
}

}  // namespace play
