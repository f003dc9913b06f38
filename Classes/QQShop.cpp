// QQ::Shop (QQShop.h).
#include "Classes/QQShop.h"

#include <cstdio>
#include <set>

#include "framework/util/MsgBox.h"

namespace QQ {

// Sells a numbered list of products through the purchase service, with this object as the delegate
// that gets the answers. The service knows products by ids numbered from 1, while productValues
// and priceTexts are indexed from 0. initShop must come first, as it sets the count the bounds
// checks use.
void Shop::initShop(std::int32_t id, std::vector<std::int32_t> values) {
    shopId = id;
    productValues = std::move(values);
    productCount = static_cast<std::int32_t>(productValues.size());
    priceTexts.assign(productValues.size(), "free");
    std::set<std::string> ids;
    for (int number = 1; number <= productCount; ++number) ids.insert(productId(number));
    vv_iapGetInfo(ids, this);
}

std::string Shop::productId(int number) const {
    char id[32];
    // Shop 7, product 3 gives "0007_03".
    std::snprintf(id, sizeof id, "%04d_%02d", shopId, number);
    return id;
}

void Shop::buyProduct(int n) {
    if (n < 0 || n >= productCount) return;
    selectedProduct = n;
    vv_iapPurchase(productId(n + 1), this);
}

void Shop::iapOnPurchaseOK() {
    vv_msgBoxUTF8("", "Thank You");
    // The callback carries no product id, so the amount comes from the index buyProduct stored
    // before it started the purchase.
    if (onPurchased && selectedProduct >= 0 && selectedProduct < productCount) {
        onPurchased(productValues[static_cast<std::size_t>(selectedProduct)]);
    }
}

void Shop::iapOnPurchaseFailed() {
    vv_msgBoxUTF8("", "Purchase faild,Please try later");
}

void Shop::iapOnProductInfo(const std::string& id, const std::string& priceText) {
    // An id that matches no product of this shop changes nothing.
    for (int number = 1; number <= productCount; ++number) {
        if (id == productId(number)) {
            priceTexts[static_cast<std::size_t>(number - 1)] = priceText;
            return;
        }
    }
}

}  // namespace QQ
