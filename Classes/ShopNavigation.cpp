// Destinations of the purchase points (ShopNavigation.h).
#include "Classes/ShopNavigation.h"

#include "framework/vv.h"

// Answers each request to open a shop with one log line; the parameters are unnamed because the
// bodies use neither the parent nor z.
void openDiamondShop(engine::Node*, int) {
    __VVLOG(__FILE__, __LINE__)("diamonds too few: the diamond shop is not in the game yet");
}

void openGoldShop(engine::Node*, int) {
    __VVLOG(__FILE__, __LINE__)("gold too little: the gold shop (PageGoldShop) is not in the game yet");
}

void openLivesShop(engine::Node*, int) {
    __VVLOG(__FILE__, __LINE__)("no life left: the lives shop is not in the game yet");
}
