#pragma once
// The store's real-money side: registers the game's products with the purchase service and
// grants what the player bought.
//
//   PurchaseHandler& store = PurchaseHandler::Instance();
//   if (!store.IsInitialized()) store.InitializePurchaseModule();   // the main menu, each visit
//   store.subscriptionService.Subscribe(*this);                     // the store screen
//   store.PurchaseProduct(PurchaseHandler::ProductId(".diamonds100"));
//
// Products are the application identifier (the setting APPLICATION_ID_SETTING) followed by a
// suffix of Products(), all sold as consumables: six diamond amounts and two starter packs that
// can be bought once (their full id is then kept in the save record's boughtOneTimeProducts).
//
// A bought product is granted (diamonds through DiamondHandler, pack tickets to the bought stock
// through TicketHandler), reported to analytics (premium currency, context "store"), saved, and
// then confirmed to the service, so every purchase is consumed at once. Whether or not the
// product is known, the purchase error is cleared and the product's full id is sent as an event.
// A failed purchase stores the phrase key of its reason (none for a cancel or a duplicate
// transaction) and sends EVENT_PURCHASE_FAILED, except when the player cancelled. A failed
// initialization stores the phrase key of its reason in the init error.
//
// Results come from Purchases::Instance() on the game thread; results for a handler that was
// replaced in the meantime (tests) are dropped.
#include <string>
#include <vector>

#include "platform/services/Purchases.h"
#include "presentation/SubscriptionService.h"

namespace arc {

// One product of the store: what it grants and how analytics names it.
struct StoreProduct {
    const char* suffix;
    int diamonds;
    int blueTickets;
    int greenTickets;
    const char* itemId;
    int itemAmount;
    bool oneTime;
};

class PurchaseHandler {
public:
    static constexpr const char* APPLICATION_ID_SETTING = "applicationId";
    static constexpr const char* EVENT_PURCHASE_FAILED = "eventPurchaseFailed";
    static constexpr const char* TRANSACTION_CONTEXT = "store";
    static constexpr const char* STARTER_PACK_SMALL = ".starter_pack_small";
    static constexpr const char* STARTER_PACK_LARGE = ".starter_pack_large";
    // The diamond products in the order of the store's diamond tab.
    static const std::vector<StoreProduct>& Products();

    static PurchaseHandler& Instance();
    // Forgets the handler and its listeners (tests).
    static void Reset();

    // The application identifier followed by the suffix.
    static std::string ProductId(const std::string& suffix);
    // The table entry of a full id; null for an id that is not the game's.
    static const StoreProduct* FindProduct(const std::string& productId);
    // Whether the save record lists the full id as bought.
    static bool IsBought(const std::string& productId);

    // Registers every product and starts the service, unless it is initialized already.
    void InitializePurchaseModule();
    bool IsInitialized() const { return initialized; }
    // The service's products; none while not initialized.
    std::vector<Purchases::Product> GetAllProducts() const;
    void PurchaseProduct(const std::string& productId);
    // Phrase keys of the last failures; empty when there was none.
    const std::string& GetInitError() const { return initializeError; }
    const std::string& GetPurchaseError() const { return purchaseError; }

    SubscriptionService subscriptionService;

private:
    PurchaseHandler() = default;
    void OnInitialized(const Purchases::InitResult& result);
    void OnPurchaseResult(const Purchases::PurchaseResult& result);
    void ProcessPurchase(const std::string& productId);
    void OnPurchaseFailed(const Purchases::PurchaseResult& result);
    static void Grant(const StoreProduct& product, const std::string& productId);

    bool initialized = false;
    std::string initializeError;
    std::string purchaseError;
};

}  // namespace arc
