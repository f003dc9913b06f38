// What the player sees of the economy, drawn by the offscreen renderer on the real resources: the map with
// its top bar (full lives, then counting down), the gold shop, the lives shop and the sign-in calendar
// with some days claimed. Each picture is written to economy_look/ beside the test for a look, and a few
// pixels are checked: the bar's items stand out at the top, and an open panel dims the map around it.
#include <filesystem>
#include <memory>

#include "Classes/PageDiamondShop.h"
#include "Classes/PageGoldShop.h"
#include "Classes/PageLifeShop.h"
#include "economy_fixture.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/View.h"
#include "engine/render/Image.h"

namespace {

using namespace economy_test;

constexpr int kWidth = 720, kHeight = 1280;

std::time_t noon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class EconomyLook : public EconomyScreen {
protected:
    void SetUp() override {
        EconomyScreen::SetUp();
        renderer_ = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_NE(renderer_, nullptr);
        engine::Director* director = engine::Director::getInstance();
        ASSERT_NE(director->getView(), nullptr);
        engine::attachRendererToView(*director->getView(), *renderer_);
        director->setDrawHook([this](engine::Scene* scene) {
            renderer_->beginFrame(engine::Color4B(0, 0, 0, 255));
            if (scene) scene->visit(*renderer_, engine::AffineTransform::identity());
            frame_ = renderer_->readPixels();
            renderer_->endFrame();
        });
        std::filesystem::create_directories("economy_look");
    }
    void TearDown() override {
        engine::Director::getInstance()->setDrawHook(nullptr);
        EconomyScreen::TearDown();
    }
    void keep(const std::string& name) {
        ASSERT_FALSE(frame_.empty());
        EXPECT_TRUE(frame_.saveToPNG("economy_look/" + name + ".png"));
    }
    // Brightness of a design point (y up) in the last frame.
    int brightness(float x, float y) const {
        const engine::Color4B c = frame_.pixelAt(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
        return c.r + c.g + c.b;
    }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Image frame_;
};

TEST_F(EconomyLook, TheTopBarAndTheThreePanels) {
    PageData* data = PageData::getInstance();
    PageBuy* top = openMap();
    run(seconds(1));
    keep("bar_full");
    const int mapCorner = brightness(30, 600);
    for (int i = 0; i < PageBuy::kItems; ++i) {
        const Vec2 at = centreOnScreen(top->item(i));
        EXPECT_NE(brightness(at.x, at.y), brightness(at.x, at.y - 80)) << "item " << i << " shows";
    }

    data->lives = 2;
    data->lifeTimer = 37;
    top = openMap();
    run(seconds(2));
    keep("bar_counting");
    EXPECT_EQ(countdown(top), "01:01");

    pressItem(top, PageBuy::kGoldItem, seconds(1));
    keep("gold_shop");
    EXPECT_LT(brightness(30, 600), mapCorner) << "the map is dimmed";
    press(panelOn<PageGoldShop>(top)->content->getChildByTag(PageGoldShop::kCloseTag));

    pressItem(top, PageBuy::kLivesItem, seconds(3));
    keep("lives_shop");
    EXPECT_LT(brightness(30, 600), mapCorner);
    press(panelOn<PageLifeShop>(top)
              ->getChildByTag(PageLifeShop::kContentTag)
              ->getChildByTag(PageLifeShop::kCloseTag));

    data->signCount = 3;
    data->signClaimed = {1, 1, 1, 0, 0, 0, 0};
    data->signYear = 125;
    data->signDay = 40;
    gameclock::setNow(noon(2025, 3, 1));
    pressItem(top, PageBuy::kDiamondsItem, seconds(0.5f));
    keep("sign_in");
    EXPECT_LT(brightness(30, 600), mapCorner);
}

TEST_F(EconomyLook, TheLevelScreenWithTheBar) {
    ASSERT_NE(open("two_plain.tmx"), nullptr);
    stage(seconds(5));
    keep("level_bar");
}

}  // namespace
