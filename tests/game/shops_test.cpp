// The gold shop and the lives shop through real presses on the map's top bar: each gold product (amount
// granted, "Thank You", saved at once, counted up by the bar), price texts from the purchase service, a
// failed purchase, one panel at a time, closing; the lives shop's countdown, the refill with enough and
// too few diamonds, closing; and the local purchase service itself.
#include <cstdio>

#include "Classes/PageGoldShop.h"
#include "Classes/PageLifeShop.h"
#include "Classes/PageMap.h"
#include "Classes/PageSelectProp.h"
#include "economy_fixture.h"

namespace {

using namespace economy_test;

// A delegate that writes down what the purchase service tells it.
class Recorder final : public VVIAPDelegate {
public:
    // What was heard is kept as one list in call order, so a test compares the sequence of answers
    // and not merely that each one came.
    std::vector<std::string> heard;
    void iapOnPurchase(const std::string& id) override { heard.push_back("purchase " + id); }
    void iapOnPurchaseOK() override { heard.push_back("ok"); }
    void iapOnProductInfo(const std::string& id, const std::string& price) override {
        heard.push_back(id + " " + price);
    }
    void iapOnProductInfoOK() override { heard.push_back("info ok"); }
};

// The ids are asked for as 02, 01 and come back as 01, 02, followed by a single "info ok" for the
// whole request. No frame runs between the calls and the check, so an answer that waited for a
// later frame would be absent from the list.
TEST(PurchaseService, AnswersLocallyBeforeReturningInSortedOrder) {
    Recorder recorder;
    vv_iapGetInfo({"6142_02", "6142_01"}, &recorder);
    vv_iapPurchase("6142_04", &recorder);
    // A purchase without a delegate has nobody to tell: it must get through and leave the list as
    // it was.
    vv_iapPurchase("6142_04", nullptr);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"6142_01 FREE", "6142_02 FREE", "info ok",
                                                        "purchase 6142_04", "ok"}));
}

class GoldShop : public EconomyScreen {
protected:
    // Opens the gold shop from the bar and lets its entrance end.
    PageGoldShop* openShop(PageBuy* top) {
        pressItem(top, PageBuy::kGoldItem, seconds(0.5f));
        return panelOn<PageGoldShop>(top);
    }
    // Two lookups with different tags: the tile is found under kTileTag + n, the button inside it
    // under plain n. n runs from 0 to 3, and the shop must still be open, since closing it sets
    // content to null.
    static Node* tileButton(PageGoldShop* shop, int n) {
        return shop->content->getChildByTag(PageGoldShop::kTileTag + n)->getChildByTag(n);
    }
};

TEST_F(GoldShop, EachProductGrantsItsGoldSaysThankYouAndIsSavedAtOnce) {
    struct Case {
        int product, amount;
    } cases[] = {{0, 12}, {1, 32}, {2, 64}, {3, 108}};
    PageBuy* top = openMap();
    PageGoldShop* shop = openShop(top);
    ASSERT_NE(shop, nullptr);
    // productId counts from 1, while the table above and the price texts count from 0.
    EXPECT_EQ(shop->productId(1), "6142_01");
    EXPECT_EQ(shop->priceTexts, (std::vector<std::string>(4, "FREE")));
    // A fresh record holds 10 gold, so the sums expected after the four purchases are 22, 54, 118
    // and 226.
    int gold = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE("product " + std::to_string(c.product));
        EXPECT_EQ(text(shop->content->getChildByTag(PageGoldShop::kAmountTag + c.product)),
                  std::to_string(c.amount));
        // Emptied for each product, so that exactly one box must come from this purchase.
        page_run_test::boxes().clear();
        // No frame runs after this press: gold, box and stored record must all be done inside the
        // press itself.
        press(tileButton(shop, c.product), 0);
        gold += c.amount;
        EXPECT_EQ(PageData::getInstance()->gold, gold);
        EXPECT_EQ(page_run_test::boxes(), (std::vector<std::string>{"Thank You"}));
        EXPECT_EQ(storedRecord().gold(), gold) << "saved before the next frame";
        run(1);
    }
    // The bar counts the last one up one unit a frame.
    const int shown = PageData::getInstance()->goldShown;
    // The bar has to lag behind here, or the frame count below would have nothing to count up.
    EXPECT_LT(shown, gold);
    // Stopping one frame short shows the step is exactly one unit: with 226 gold the bar reads 225
    // here and 226 after one more frame.
    run(static_cast<unsigned>(gold - shown) - 1);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), std::to_string(gold - 1));
    run(1);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), std::to_string(gold));
}

TEST_F(GoldShop, OnePanelAtATimeAndCloseLetsTheNextOneOpen) {
    PageBuy* top = openMap();
    // Only one frame passes before the second press, so that press arrives while the first panel
    // is still coming in.
    pressItem(top, PageBuy::kGoldItem, 1);
    pressItem(top, PageBuy::kGoldItem, seconds(0.5f));
    int open = 0;
    for (Node* child : top->getChildren()) {
        // A closed shop has no content, so only panels that are really open are counted.
        if (auto* shop = dynamic_cast<PageGoldShop*>(child); shop && shop->content) ++open;
    }
    EXPECT_EQ(open, 1);
    PageGoldShop* shop = panelOn<PageGoldShop>(top);
    press(shop->content->getChildByTag(PageGoldShop::kCloseTag));
    EXPECT_EQ(shop->content, nullptr);
    EXPECT_EQ(PageData::getInstance()->goldShopReady, 1);
    EXPECT_EQ(PageData::getInstance()->gold, 10) << "closing buys nothing";
    // Opening gives a panel again because closing put goldShopReady back to 1.
    EXPECT_NE(PageBuy::openGoldShop(top), nullptr);
}

TEST_F(GoldShop, AFailedPurchaseGrantsNothingAndOtherShopsPricesAreIgnored) {
    PageBuy* top = openMap();
    PageGoldShop* shop = openShop(top);
    // The first id belongs to another shop's prefix, the second has this shop's prefix but a
    // number past its four products. Neither may change a price.
    shop->iapOnProductInfo("6143_01", "1.99");
    shop->iapOnProductInfo("6142_05", "1.99");
    EXPECT_EQ(shop->priceTexts, (std::vector<std::string>(4, "FREE")));
    // The number in the id counts from 1, so 03 lands in the price text at index 2.
    shop->iapOnProductInfo("6142_03", "0.99");
    EXPECT_EQ(shop->priceTexts[2], "0.99");
    page_run_test::boxes().clear();
    // With a product selected, unchanged gold proves that the failure grants nothing, not just
    // that there was nothing to grant.
    shop->selectedProduct = 3;
    shop->iapOnPurchaseFailed();
    shop->iapOnPurchaseCancel("6142_04");
    // Two calls but one box: the failure is reported, the cancellation stays silent.
    EXPECT_EQ(page_run_test::boxes(), (std::vector<std::string>{"Purchase faild,Please try later"}));
    EXPECT_EQ(PageData::getInstance()->gold, 10);
}

class LivesShop : public EconomyScreen {
protected:
    // The lives shop opened from the bar with its entrance over (1 s + 1.5 s).
    PageLifeShop* openShop(PageBuy* top) {
        pressItem(top, PageBuy::kLivesItem, seconds(2.6f));
        return panelOn<PageLifeShop>(top);
    }
    // Null once the shop has closed, which is how the tests tell open from closed. refillButton
    // goes through it and so needs an open shop.
    static Node* content(PageLifeShop* shop) { return shop->getChildByTag(PageLifeShop::kContentTag); }
    static Node* refillButton(PageLifeShop* shop) {
        return content(shop)->getChildByTag(PageLifeShop::kRefillTag)->getChildren().front();
    }
};

// The price is 20 diamonds and the limit is inclusive: 50 leaves 30, exactly 20 leaves 0, and 19
// is refused. A sale fills the lives to 5 whether 3 or none were left.
TEST_F(LivesShop, TheRefillWithEnoughAndTooFewDiamonds) {
    struct Case {
        int diamonds, lives;
        bool sold;
    } cases[] = {{50, 3, true}, {20, 0, true}, {19, 2, false}, {0, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.diamonds) + " diamonds, " + std::to_string(c.lives) + " lives");
        PageData* data = PageData::getInstance();
        // The cases share one PageData, so each starts from a reset record and not from what the
        // previous sale left.
        data->reset();
        data->lifeShopReady = 1;
        data->diamonds = c.diamonds;
        data->lives = c.lives;
        data->lifeTimer = 10;
        PageBuy* top = openMap();
        PageLifeShop* shop = openShop(top);
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(content(shop), nullptr);
        // Read only after the shop has opened, because the timer goes on counting seconds during
        // the entrance.
        const int timer = data->lifeTimer;
        char expected[32];
        // The label shows what is left of 100 seconds: a timer of 12 leaves 88, shown as "01:28".
        std::snprintf(expected, sizeof expected, "%02d:%02d", (100 - timer) / 60, (100 - timer) % 60);
        EXPECT_EQ(text(content(shop)->getChildByTag(PageLifeShop::kCountdownTag)), expected);
        // As no frame runs here, the sale, the closing and the save must all happen within the
        // press.
        press(refillButton(shop), 0);
        if (c.sold) {
            EXPECT_EQ(data->lives, 5);
            EXPECT_EQ(data->diamonds, c.diamonds - 20);
            EXPECT_EQ(content(shop), nullptr) << "the shop closes";
            EXPECT_EQ(storedRecord().diamonds(), c.diamonds - 20) << "saved at once";
            EXPECT_EQ(storedRecord().lives(), 5);
            // The bar's timer moves once a second, so a little over a second is enough for it to
            // take in the full lives and clear the timer.
            run(seconds(1.1f));
            EXPECT_EQ(figure(top, PageBuy::kLivesItem), "5/5");
            EXPECT_EQ(countdown(top), "full");
            EXPECT_EQ(data->lifeTimer, 0);
        } else {
            EXPECT_EQ(data->lives, c.lives);
            EXPECT_EQ(data->diamonds, c.diamonds);
            EXPECT_NE(content(shop), nullptr) << "nothing happens";
            // A refused refill leaves the shop open, so it is closed by its own button before the
            // next case opens a new map.
            press(content(shop)->getChildByTag(PageLifeShop::kCloseTag));
            EXPECT_EQ(content(shop), nullptr);
        }
        EXPECT_EQ(data->lifeShopReady, 1);
    }
}

TEST_F(LivesShop, TheCountdownMirrorsTheBarsTick) {
    PageData* data = PageData::getInstance();
    // Below the full 5 lives, so the timer is running.
    data->lives = 3;
    data->lifeTimer = 40;
    PageBuy* top = openMap();
    PageLifeShop* shop = openShop(top);
    const int timer = data->lifeTimer;
    run(seconds(3));
    EXPECT_EQ(data->lifeTimer, timer + 3);
    // Label is compared with label, not with a fixed time: both must have followed the same three
    // seconds.
    EXPECT_EQ(text(shop->countdown), countdown(top));
}

// A level's booster selection starts it only with a life: with none, its start opens the lives shop.
TEST_F(LivesShop, NoLifeLeftTheBoosterSelectionsStartOpensTheShopInstead) {
    // Set before the map opens, so the bar and the selection start out with no life.
    PageData::getInstance()->lives = 0;
    openMap();
    auto* map = page_run_test::runningPage<PageMap>();
    // The node's position is relative to the scrolled container, so it is converted to world space
    // before the tap.
    headless_->tap(map->scrollView->getContainer()->convertToWorldSpace(
        map->scrollView->getContainer()->getChildByTag(1)->getPosition()));
    run(2);
    PageSelectProp* selection = panelOn<PageSelectProp>(map);
    ASSERT_NE(selection, nullptr);
    // Called directly, without a press on the selection's button.
    selection->start();
    run(2);
    EXPECT_EQ(page_run_test::runningPage<PageMap>(), map) << "no level opened";
    // This time the lives shop hangs on the selection panel, not on the top bar as in the tests
    // above.
    EXPECT_NE(panelOn<PageLifeShop>(selection), nullptr);
    EXPECT_EQ(PageData::getInstance()->backScene, "PageMap");
}

}  // namespace
