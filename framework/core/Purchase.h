// The framework's purchase service: product information and purchases reported to a delegate. On this
// platform there is no store: both calls answer locally and at once, before they return. Product
// information gives every id the price text "FREE" (in the set's sorted order) and then reports the end;
// a purchase reports that it is under way and then that it succeeded. Engine thread only.
#pragma once

#include <set>
#include <string>

// What a shop hears from the purchase service; every operation does nothing unless overridden.
class VVIAPDelegate {
public:
    virtual void iapOnPurchase(const std::string& /*productId*/) {}
    virtual void iapOnPurchaseCancel(const std::string& /*productId*/) {}
    virtual void iapOnPurchaseOK() {}
    virtual void iapOnPurchaseFailed() {}
    virtual void iapOnProductInfo(const std::string& /*productId*/, const std::string& /*priceText*/) {}
    virtual void iapOnProductInfoOK() {}
    virtual void iapcbProductInfoFailed() {}

protected:
    ~VVIAPDelegate() = default;  // never deleted through this interface
};

// The price text of each product of the set, then the end of the information; a null delegate is ignored.
void vv_iapGetInfo(const std::set<std::string>& productIds, VVIAPDelegate* delegate);
// Buys one product: under way, then succeeded; a null delegate is ignored.
void vv_iapPurchase(const std::string& productId, VVIAPDelegate* delegate);
