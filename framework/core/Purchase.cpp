// The local purchase service (Purchase.h).
#include "framework/core/Purchase.h"

namespace {
constexpr const char* kLocalPriceText = "FREE";
}

void vv_iapGetInfo(const std::set<std::string>& productIds, VVIAPDelegate* delegate) {
    if (!delegate) return;
    for (const std::string& id : productIds) delegate->iapOnProductInfo(id, kLocalPriceText);
    delegate->iapOnProductInfoOK();
}

void vv_iapPurchase(const std::string& productId, VVIAPDelegate* delegate) {
    if (!delegate) return;
    delegate->iapOnPurchase(productId);
    delegate->iapOnPurchaseOK();
}
