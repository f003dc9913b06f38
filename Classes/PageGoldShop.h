// PageGoldShop: the gold shop, a panel of four gold products sold through the purchase service (shop
// 6142: 12, 32, 64 and 108 gold). Over a dimmed screen the panel bounces in, then the heading, the close
// button and the four tiles (each with its price text and its amount) show, and the tiles jiggle for
// ever in a fixed order. A bought amount is added to the record's gold and saved at once. One shop at a
// time (goldShopReady). Depends on PageData, QQ::Shop and the framework's widgets and actions. Engine
// thread only.
#pragma once

#include "Classes/QQShop.h"
#include "engine/scene/Layer.h"

class PageGoldShop : public engine::Layer, public QQ::Shop {
public:
    static constexpr int kShopId = 6142;
    static constexpr int kProducts = 4;
    static constexpr int kPanelTag = 1, kCloseTag = 2, kHeadingTag = 3;
    static constexpr int kTileTag = 4;    // + product index
    static constexpr int kAmountTag = 8;  // + product index

    // Null (nothing shown) while another gold shop is open.
    static PageGoldShop* create();
    bool init() override;

    engine::Node* content = nullptr;  // the panel and everything on it; removed when the shop closes

private:
    void addTile(int n, engine::Node* panel);
    void enter();
    void close();
};
