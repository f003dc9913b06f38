// The rules of the props (PropInvariants.h).
#include "tools/play/PropInvariants.h"

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"

namespace play {

namespace {

// Indexed by prop number minus 1, so the order is fixed and there must be a name for each number
// up to kPropCount.
constexpr const char* kPropNames[] = {"the hammer", "the row sweep", "the column sweep", "the magnet",
                                      "the paint"};
// A sale is expected to leave the stock at exactly kBoughtStock, whatever it was before, not to
// add that many.
constexpr int kPaint = 5, kBoughtStock = 3;

// Takes numbers out of range as well, because activeProp comes straight from the page and may be
// wrong: 7 gives "prop 7" instead of a read past the names.
std::string propName(int k) {
    return k >= 1 && k <= PageRun::kPropCount ? kPropNames[k - 1] : "prop " + std::to_string(k);
}

// Has no range check of its own; k must be 1 to kPropCount. Callers reach it only through
// affordableSale, which tests the range first.
int price(int k) {
    return PageData::getInstance()->propPrice[static_cast<std::size_t>(k - 1)];
}

// A tap with prop k armed uses it on this cell.
bool tapUses(int k, const CellState& cell) {
    // A lock makes any cell a use for the hammer: a toy under a lock counts, the same toy
    // uncovered does not. The sweeps take any piece, the magnet only a colour.
    switch (k) {
        case 1:
            return cell.cover == cellcode::kLock ||
                   (!cellcode::isToy(cell.piece) && !cellcode::isSpecial(cell.piece));
        case 2:
        case 3:
            return true;
        case 4:
            return cellcode::isColour(cell.piece);
        default:
            return false;  // the paint is used when its colour is chosen
    }
}

}  // namespace

// Copies the values, since the page and the player record change during the turn and before_ must
// still hold what was true ahead of it.
PropInvariants::State PropInvariants::State::of(const PageRun& page) {
    const PageData* data = PageData::getInstance();
    State state;
    for (std::size_t k = 0; k < state.stock.size(); ++k) state.stock[k] = data->propCount[k];
    state.diamonds = data->diamonds;
    state.armed = page.propInUse;
    state.active = page.activeProp;
    state.palette = page.propSecondStep;
    state.inputOpen = page.inputOpen;
    state.outOfPlay = TurnWatch::outOfPlay(page);
    return state;
}

void PropInvariants::before(const PageRun& page, const std::optional<TapRecord>& step) {
    before_ = State::of(page);
    step_ = step;
    // Cleared first so that the cell of an earlier step cannot count for this one. The cell is
    // read now because the turn may clear or refill it.
    tapped_ = {};
    if (step && step->button == Button::None) {
        const BoardSnapshot board = BoardSnapshot::read(page);
        if (board.contains(step->tag)) tapped_ = board.at(step->tag);
    }
}

// How many of prop k the step should take, 0 or 1, worked out from the state before the turn
// alone. With the hammer armed, a tap on an ordinary colour gives 1 for k = 1 and 0 for the
// others; the same tap with input closed gives 0 for all.
int PropInvariants::usesOf(int k) const {
    if (!step_) return 0;
    // The paint is charged at the colour press, and only if the palette was already open; the cell
    // tap that comes before it costs nothing.
    if (step_->button == Button::Paint) return k == kPaint && before_.palette ? 1 : 0;
    if (step_->button != Button::None) return 0;
    // The tap reaches the armed prop only when the touch is taken and finds a piece.
    const bool reaches = before_.inputOpen && !before_.outOfPlay && !tapped_.hole && tapped_.piece != 0;
    return reaches && before_.armed && before_.active == k && tapUses(k, tapped_) ? 1 : 0;
}

// For a sale the step's tag is the prop number. The range test must stay ahead of price, which
// indexes with it. The stock, arming and diamond checks share this test, so a sale beyond the
// player's diamonds is held to the rule of a step that buys nothing.
bool PropInvariants::affordableSale() const {
    return step_ && step_->button == Button::Sale && step_->tag >= 1 && step_->tag <= PageRun::kPropCount &&
           before_.diamonds >= price(step_->tag);
}

void PropInvariants::checkStocks(const State& now, std::vector<std::string>& out) const {
    for (int k = 1; k <= PageRun::kPropCount; ++k) {
        const int was = before_.stock[static_cast<std::size_t>(k - 1)];
        const int is = now.stock[static_cast<std::size_t>(k - 1)];
        const std::string name = propName(k);
        // Only the prop sold is excused from the use count; the others are still compared below.
        if (affordableSale() && step_->tag == k) {
            if (is != kBoughtStock) {
                out.push_back("the sale of " + name + " left its stock at " + std::to_string(is) + ", not " +
                              std::to_string(kBoughtStock));
            }
            continue;
        }
        const int uses = usesOf(k);
        // With a stock of 2 and one use, 1 is right, 2 means it was not taken, 0 means it fell by
        // 2 and 3 means it rose.
        if (is == was - uses) continue;
        const std::string change = " (" + std::to_string(was) + " to " + std::to_string(is) + ")";
        // Tested before the others because an untouched stock is also above was - uses and would
        // be reported as a rise.
        if (uses == 1 && is == was) {
            out.push_back(name + " was used and its stock was not taken" + change);
        } else if (is < was - uses) {
            out.push_back(name + "'s stock fell by " + std::to_string(was - is) + " in " +
                          (uses ? "one use" : "a step that did not use it") + change);
        } else {
            out.push_back(name + "'s stock rose with no purchase" + change);
        }
    }
}

void PropInvariants::checkArming(const PageRun& page, const State& now, std::vector<std::string>& out) const {
    // On a cell tap the tag is a cell and may fall within 1 to kPropCount, but the branches below
    // ask for a use or sale button, so it is not mistaken for a prop.
    const int k = step_ ? step_->tag : 0;
    if (k < 1 || k > PageRun::kPropCount || page.outcome != PageRun::Outcome::Playing) return;
    if (step_->button == Button::Use) {
        // A press is expected to arm only with nothing armed, input open and stock left. Pressing
        // another prop's button while one is armed is not judged.
        const bool arms =
            !before_.armed && before_.inputOpen && before_.stock[static_cast<std::size_t>(k - 1)] > 0;
        if (arms && !(now.armed && now.active == k))
            out.push_back("pressing the use button did not arm " + propName(k));
        if (before_.armed && before_.active == k && now.armed)
            out.push_back("pressing its use button again did not disarm " + propName(k));
    } else if (affordableSale() && !(now.armed && now.active == k)) {
        out.push_back("the sale of " + propName(k) + " did not hand it over armed");
    }
}

void PropInvariants::checkDiamonds(const PageRun& page, const State& now, std::vector<std::string>& out) {
    // 100 diamonds and a price of 30 must leave 70; without an affordable sale the count must stay
    // at 100. This also holds when the step is unknown.
    const int expected = before_.diamonds - (affordableSale() ? price(step_->tag) : 0);
    if (now.diamonds == expected) return;
    const bool won = page.outcome == PageRun::Outcome::Won || page.outcome == PageRun::Outcome::Left;
    // One rise after a win is accepted, whatever its size. rewarded_ then makes a later rise a
    // violation, and a fall is never excused.
    if (now.diamonds > expected && won && !rewarded_) {
        rewarded_ = true;  // the victory popup's reward
        return;
    }
    const std::string change =
        " (" + std::to_string(before_.diamonds) + " to " + std::to_string(now.diamonds) + ")";
    out.push_back(affordableSale() ? "the sale of " + propName(step_->tag) + " did not take its price of " +
                                         std::to_string(price(step_->tag)) + " diamonds" + change
                                   : "the diamonds changed with no purchase" + change);
}

// Relies on before having been called for the same turn. Stock and arming can be judged only
// against a known step; the other two checks run regardless.
void PropInvariants::after(const PageRun& page, PlayHarness::Settled settled, std::vector<std::string>& out) {
    const State now = State::of(page);
    if (step_) {
        checkStocks(now, out);
        checkArming(page, now, out);
    }
    checkDiamonds(page, now, out);
    checkAtRest(page, settled, out);
}

void PropInvariants::checkAtRest(const PageRun& page, PlayHarness::Settled settled,
                                 std::vector<std::string>& out) {
    const PageData* data = PageData::getInstance();
    for (int k = 1; k <= PageRun::kPropCount; ++k) {
        const int stock = data->propCount[static_cast<std::size_t>(k - 1)];
        if (stock < 0) out.push_back(propName(k) + "'s stock is " + std::to_string(stock));
    }
    // A negative stock is reported even after the end; the rules below describe the bar of a level
    // still being played.
    if (page.outcome != PageRun::Outcome::Playing || settled == PlayHarness::Settled::Ended) return;
    const engine::Node* hud = page.hudLayer;
    const engine::Node* cover = hud->getChildByTag(PageRun::kPropCoverTag);
    // The shop is told by its diamond counter, because the cover is up both for the shop and for
    // an armed prop.
    const bool shop = hud->getChildByTag(PageRun::kDiamondCounterTag) != nullptr;
    if (page.propInUse) {
        const std::string name = propName(page.activeProp);
        if (!cover || !cover->isVisible() || shop)
            out.push_back(name + " is armed and its cover is not shown");
        if (!page.inputOpen) out.push_back(name + " is armed and input is closed");
        const engine::Node* button = hud->getChildByTag(PageRun::kUseButtonTag + page.activeProp);
        // The missing button is caught here, so the z-order branch can use the pointer. An equal
        // z-order also counts as under the cover.
        if (page.activeProp < 1 || page.activeProp > PageRun::kPropCount || !button) {
            out.push_back("a prop is armed with no use button of its own (active prop " +
                          std::to_string(page.activeProp) + ")");
        } else if (cover && button->getLocalZOrder() <= cover->getLocalZOrder()) {
            out.push_back(name + " is armed and its use button lies under the cover");
        }
    } else {
        if (page.activeProp != 0)
            out.push_back("no prop is armed, yet " + propName(page.activeProp) + " is the active prop");
        if (page.propSecondStep) out.push_back("no prop is armed, yet the paint's palette step is on");
        if (cover && !shop)
            out.push_back("no prop is armed and no shop is open, yet the prop cover is shown");
    }
    for (int k = 1; k <= PageRun::kPropCount; ++k) {
        const engine::Node* use = hud->getChildByTag(PageRun::kUseButtonTag + k);
        const engine::Node* buy = hud->getChildByTag(PageRun::kBuyButtonTag + k);
        if (!use || !buy) continue;
        const bool inStock = data->propCount[static_cast<std::size_t>(k - 1)] > 0;
        // Exactly one of the two buttons may show: use with stock above 0, buy otherwise. With a
        // stock of 2, a visible buy button is reported even if the use button shows as well.
        if (use->isVisible() != inStock || buy->isVisible() == inStock) {
            out.push_back("the bar shows " + propName(k) + "'s " + (use->isVisible() ? "use" : "buy") +
                          " button with a stock of " +
                          std::to_string(data->propCount[static_cast<std::size_t>(k - 1)]));
        }
    }
}

}  // namespace play
