#pragma once
// The in-app purchase service: consumable products bought for real money.
//
//   Purchases& store = Purchases::Instance();
//   store.Initialize({"com.arcrally.game.diamonds50", ...}, [](const Purchases::InitResult& r) { ... });
//   store.Purchase("com.arcrally.game.diamonds50", [](const Purchases::PurchaseResult& r) {
//       if (r.success) { GrantIt(r.product); Purchases::Instance().ConfirmPurchase(r.product.id); }
//   });
//
// Initialize registers the products (all consumables) and connects to the store; its callback
// gets success, or the reason it failed. Once initialized, Products() lists the registered
// products the store offers, each with its price and title as the store shows them to this
// player. A purchase ends in exactly one result: the product bought, or the reason it failed
// (with the product, as far as it is known). A bought product stays pending until the game has
// granted it and calls ConfirmPurchase; while one is pending, further purchases fail with
// ExistingPurchasePending.
//
// Every result arrives later, on the game thread: replies are delivered by
// PumpPurchaseCallbacks(), which the frame loop runs once a frame (InstallPurchasesPump). A
// reply never runs inside the call that made the request. Replacing or destroying the service
// drops its pending replies.
//
// Instance() is the active implementation: a SandboxPurchases with default options unless
// something else was installed with SetInstance, as the game does at start-up (with its price
// list and purchase dialog) and tests do with a FakePurchases.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ServiceReplyQueue.h"

namespace arc {

class Engine;

class Purchases {
public:
    enum class InitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
    enum class PurchaseFailure {
        PurchasingUnavailable,
        ExistingPurchasePending,
        ProductUnavailable,
        SignatureInvalid,
        UserCancelled,
        PaymentDeclined,
        DuplicateTransaction,
        Unknown
    };

    struct Product {
        std::string id;         // the full product identifier
        std::string priceText;  // localized: "€0.99", "9,90 kr"
        std::string title;      // localized
    };
    struct InitResult {
        bool success = false;
        InitFailure failure = InitFailure::PurchasingUnavailable;  // when !success
    };
    struct PurchaseResult {
        bool success = false;
        Product product;  // an unknown product has only its id
        PurchaseFailure failure = PurchaseFailure::Unknown;  // when !success
    };
    using InitCallback = std::function<void(const InitResult&)>;
    using PurchaseCallback = std::function<void(const PurchaseResult&)>;

    virtual ~Purchases() = default;

    static Purchases& Instance();
    // Installs an implementation; replies queued in the one it replaces are dropped. Null: the
    // next Instance() makes the default again.
    static void SetInstance(std::shared_ptr<Purchases> purchases);
    static void Reset() { SetInstance(nullptr); }
    static std::shared_ptr<Purchases> Existing();

    // Registers the consumable products and connects; `done` gets the outcome. A call while
    // initialized answers success again.
    virtual void Initialize(const std::vector<std::string>& consumableIds, InitCallback done) = 0;
    virtual bool IsInitialized() const = 0;
    // The offered products, in the order registered; empty until initialized.
    virtual std::vector<Product> Products() const = 0;
    // Starts buying; `done` gets the one result.
    virtual void Purchase(const std::string& productId, PurchaseCallback done) = 0;
    // The game has granted the bought product: it is consumed and may be bought again.
    virtual void ConfirmPurchase(const std::string& productId) = 0;

    // The reasons as they appear in logs: "PurchasingUnavailable", "PaymentDeclined", ...
    static const char* FailureName(InitFailure failure);
    static const char* FailureName(PurchaseFailure failure);

    // Delivers the replies that are due; PumpPurchaseCallbacks() calls it.
    void PumpReplies() { replies.Pump(); }
    size_t PendingReplies() const { return replies.Pending(); }

protected:
    ServiceReplyQueue replies;
};

// Delivers the due replies of the active purchase service (if one exists yet). Once per frame.
void PumpPurchaseCallbacks();
// Makes the engine pump the purchase service once per frame, before Update.
void InstallPurchasesPump(Engine& engine);

}  // namespace arc
