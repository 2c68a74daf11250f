#pragma once
// A purchase-service double for tests: every outcome is the test's choice.
//
//   auto store = std::make_shared<FakePurchases>();
//   Purchases::SetInstance(store);
//   store->FailInitialization(Purchases::InitFailure::AppNotKnown);   // or leave it to succeed
//   store->AnswerNext(Purchases::PurchaseFailure::PaymentDeclined);
//   ... PumpPurchaseCallbacks() once per simulated frame ...
//
// Initialize succeeds in the next pump unless a failure was set; every registered id is then
// offered at the price set with SetPrice (else "€1.00", titled with the id). Purchase answers
// in the next pump: PurchasingUnavailable when not initialized, else the oldest failure queued
// with AnswerNext, else success for any id, registered or not (a store may deliver products the
// game no longer knows). Nothing is ever pending: confirmations are only written down.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Purchases.h"

namespace arc {

class FakePurchases : public Purchases {
public:
    void FailInitialization(InitFailure failure) { initFailure = failure; }
    void AnswerNext(PurchaseFailure failure) { next.push_back(failure); }
    void SetPrice(const std::string& productId, const std::string& priceText, const std::string& title = "");

    void Initialize(const std::vector<std::string>& consumableIds, InitCallback done) override;
    bool IsInitialized() const override { return initialized; }
    std::vector<Product> Products() const override;
    void Purchase(const std::string& productId, PurchaseCallback done) override;
    void ConfirmPurchase(const std::string& productId) override { confirmed.push_back(productId); }

    // What was asked.
    int initializeCalls = 0;
    std::vector<std::string> registered;
    std::vector<std::string> purchases;
    std::vector<std::string> confirmed;

private:
    Product Describe(const std::string& productId) const;

    bool initialized = false;
    std::optional<InitFailure> initFailure;
    std::deque<PurchaseFailure> next;
    std::map<std::string, Product> prices;
};

}  // namespace arc
