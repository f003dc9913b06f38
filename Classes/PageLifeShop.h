// PageLifeShop: the lives shop. Over a dimmed screen the panel drops in, the close button, the MORE LIVES
// picture, the refill button with its diamond price and the next-life countdown slide in, then they
// breathe for ever. The countdown mirrors the record's life timer once a second (the top bar's tick
// advances it). The refill sets lives to five for refillPrice diamonds, saved at once; with fewer
// diamonds the button does nothing. One shop at a time (lifeShopReady). Depends on PageData and the
// framework's widgets and actions. Engine thread only.
#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

class VVLabel;

class PageLifeShop : public engine::Layer {
public:
    static constexpr int kContentTag = 100, kBlockerTag = 99, kPanelTag = 1, kCloseTag = 2, kPictureTag = 3,
                         kRefillTag = 4, kTimerPictureTag = 6, kCountdownTag = 7;
    static constexpr float kSlide = 1000;

    // Null (nothing shown) while another lives shop is open.
    static PageLifeShop* create();
    bool init() override;
    // Once a second: the countdown shows the record's timer; stops once the shop has closed.
    void up_time(float dt);
    // Sells the refill and closes the shop.
    void Refill(engine::Node* contentLayer);

    VVLabel* countdown = nullptr;
    std::uint8_t running = 0;

private:
    void enter(engine::Node* content);
    void close();
};
