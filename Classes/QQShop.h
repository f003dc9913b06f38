// QQ::Shop: a shop of numbered products bought through the framework's purchase service. It asks for
// the products' price texts once ("free" until they arrive), buys one product at a time and, when the
// purchase succeeds, says "Thank You" and hands the product's amount to onPurchased; a failed purchase
// says "Purchase faild,Please try later" and grants nothing; a cancelled one says nothing. Product ids
// are "%04d_%02d" of the shop number and the product number counted from 1. Depends on the purchase
// service and the message box. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Purchase.h"

namespace QQ {

class Shop : public VVIAPDelegate {
public:
    // The shop's number and the amount each product grants; asks for the price texts.
    void initShop(std::int32_t id, std::vector<std::int32_t> values);
    // Buys the product of index n (0-based); out-of-range indices buy nothing.
    void buyProduct(int n);
    // The id of product number (1-based).
    std::string productId(int number) const;

    void iapOnPurchaseOK() override;
    void iapOnPurchaseFailed() override;
    void iapOnProductInfo(const std::string& productId, const std::string& priceText) override;

    std::int32_t selectedProduct = 0;
    std::int32_t shopId = 0;
    std::int32_t productCount = 0;
    std::vector<std::int32_t> productValues;
    std::vector<std::string> priceTexts;
    std::function<void(std::int32_t)> onPurchased;

protected:
    ~Shop() = default;
};

}  // namespace QQ
