/*
 * Plays a store whose answers come from state the test prepared. Requests go through the reply
 * queue, so a callback runs in a later pump and not inside the call. An initialization is decided
 * when its reply is delivered, a purchase already when it is requested.
 */
#include "platform/services/FakePurchases.h"

namespace arc {

void FakePurchases::SetPrice(const std::string& productId, const std::string& priceText, const std::string& title) {
    prices[productId] = Product{productId, priceText, title.empty() ? productId : title};
}

Purchases::Product FakePurchases::Describe(const std::string& productId) const {
    const auto found = prices.find(productId);
    return found != prices.end() ? found->second : Product{productId, "€1.00", productId};
}

void FakePurchases::Initialize(const std::vector<std::string>& consumableIds, InitCallback done) {
    ++initializeCalls;
    registered = consumableIds;
    // The flag changes only here, so a purchase made before this pump still answers unavailable,
    // and a failure set after the request still counts.
    replies.Post(1, [this, done = std::move(done)] {
        initialized = !initFailure;
        // On success the failure field is just a filler value.
        const InitResult result{initialized, initFailure.value_or(InitFailure::PurchasingUnavailable)};
        if (done) done(result);
    });
}

std::vector<Purchases::Product> FakePurchases::Products() const {
    std::vector<Product> products;
    if (!initialized) return products;
    for (const std::string& id : registered) products.push_back(Describe(id));
    return products;
}

void FakePurchases::Purchase(const std::string& productId, PurchaseCallback done) {
    purchases.push_back(productId);
    PurchaseResult result{true, Describe(productId), PurchaseFailure::Unknown};
    if (!initialized) {
        result.success = false;
        result.failure = PurchaseFailure::PurchasingUnavailable;
    } else if (!next.empty()) {
        // Only an initialized store uses up a queued failure; an earlier attempt leaves it for the
        // next purchase.
        result.success = false;
        result.failure = next.front();
        next.pop_front();
    }
    replies.Post(1, [result, done = std::move(done)] {
        if (done) done(result);
    });
}

}  // namespace arc
