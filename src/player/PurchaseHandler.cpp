#include "player/PurchaseHandler.h"

#include <algorithm>
#include <memory>

#include "platform/Log.h"
#include "platform/services/Analytics.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/GameSettings.h"

namespace arc {

namespace {
using InitFailure = Purchases::InitFailure;
using PurchaseFailure = Purchases::PurchaseFailure;

// A shared pointer rather than a plain static object, so that callbacks can watch the handler
// through a weak pointer and notice when Reset has dropped it.
std::shared_ptr<PurchaseHandler>& Slot() {
    static std::shared_ptr<PurchaseHandler> instance;
    return instance;
}

const char* InitErrorKey(InitFailure failure) {
    switch (failure) {
        case InitFailure::PurchasingUnavailable: return "STORE_ERROR_PURCHASINGUNAVAILABLE";
        case InitFailure::AppNotKnown: return "STORE_ERROR_APPUNKNOWN";
        case InitFailure::NoProductsAvailable: return "STORE_ERROR_NOPRODUCTSAVAILABLE";
    }
    // Reached only by a value outside the enumerators; it gets the general key so that the caller
    // never assigns null to a string.
    return "STORE_ERROR_PURCHASINGUNAVAILABLE";
}

// Null for the reasons that leave the stored key as it was.
const char* PurchaseErrorKey(PurchaseFailure failure) {
    switch (failure) {
        case PurchaseFailure::PurchasingUnavailable: return "STORE_ERROR_PURCHASINGUNAVAILABLE";
        case PurchaseFailure::ExistingPurchasePending: return "STORE_PURCHASE_ERROR_EXISTINGPURCHASEPENDING";
        case PurchaseFailure::ProductUnavailable: return "STORE_PURCHASE_ERROR_PRODUCTUNAVAILABLE";
        case PurchaseFailure::SignatureInvalid: return "STORE_PURCHASE_ERROR_SIGNATUREINVALID";
        case PurchaseFailure::PaymentDeclined: return "STORE_PURCHASE_ERROR_PAYMENTDECLINED";
        case PurchaseFailure::Unknown: return "STORE_PURCHASE_ERROR_UNKNOWN";
        // These two return null, and OnPurchaseFailed then skips the assignment, so an earlier
        // error key stays readable.
        case PurchaseFailure::UserCancelled:
        case PurchaseFailure::DuplicateTransaction: return nullptr;
    }
    return "STORE_PURCHASE_ERROR_UNKNOWN";
}
}  // namespace

const std::vector<StoreProduct>& PurchaseHandler::Products() {
    // Columns follow StoreProduct: suffix, diamonds, blue tickets, green tickets, analytics item,
    // analytics amount, one-time. Diamond products report their diamond count, while a pack
    // reports 1, as one item. The table is static because FindProduct hands out pointers into it.
    static const std::vector<StoreProduct> products = {
        {".diamonds50", 50, 0, 0, "diamond", 50, false},
        {".diamonds100", 100, 0, 0, "diamond", 100, false},
        {".diamonds250", 250, 0, 0, "diamond", 250, false},
        {".diamonds500", 500, 0, 0, "diamond", 500, false},
        {".diamonds1000", 1000, 0, 0, "diamond", 1000, false},
        {".diamonds2000", 2000, 0, 0, "diamond", 2000, false},
        {STARTER_PACK_SMALL, 60, 20, 10, "starterPackSmall", 1, true},
        {STARTER_PACK_LARGE, 250, 75, 35, "starterPackLarge", 1, true},
    };
    return products;
}

PurchaseHandler& PurchaseHandler::Instance() {
    // The constructor is private, which rules out make_shared; the handler is therefore created
    // with new.
    if (!Slot()) Slot().reset(new PurchaseHandler());
    return *Slot();
}

void PurchaseHandler::Reset() { Slot().reset(); }

std::string PurchaseHandler::ProductId(const std::string& suffix) { return GameSettings::Get(APPLICATION_ID_SETTING) + suffix; }

// Builds the full id of each table entry and compares whole strings, so the caller must pass the
// identifier with its prefix, as ProductId returns it.
const StoreProduct* PurchaseHandler::FindProduct(const std::string& productId) {
    for (const StoreProduct& product : Products())
        if (ProductId(product.suffix) == productId) return &product;
    return nullptr;
}

bool PurchaseHandler::IsBought(const std::string& productId) {
    const std::vector<std::string>& bought = SaveHandler::Instance().GetSaveData().boughtOneTimeProducts;
    return std::find(bought.begin(), bought.end(), productId) != bought.end();
}

void PurchaseHandler::InitializePurchaseModule() {
    // Only a successful result sets the flag, so calling again after a failed start registers the
    // products once more and retries.
    if (initialized) return;
    std::vector<std::string> ids;
    for (const StoreProduct& product : Products()) ids.push_back(ProductId(product.suffix));
    // Capturing this would leave a dangling pointer after Reset. The lock in the callback also
    // keeps the handler alive until the result has been dealt with, even if a listener resets it
    // meanwhile.
    std::weak_ptr<PurchaseHandler> self = Slot();
    Purchases::Instance().Initialize(ids, [self](const Purchases::InitResult& result) {
        if (auto handler = self.lock()) handler->OnInitialized(result);
    });
}

std::vector<Purchases::Product> PurchaseHandler::GetAllProducts() const {
    return initialized ? Purchases::Instance().Products() : std::vector<Purchases::Product>();
}

void PurchaseHandler::PurchaseProduct(const std::string& productId) {
    std::weak_ptr<PurchaseHandler> self = Slot();
    Purchases::Instance().Purchase(productId, [self](const Purchases::PurchaseResult& result) {
        if (auto handler = self.lock()) handler->OnPurchaseResult(result);
    });
}

void PurchaseHandler::OnInitialized(const Purchases::InitResult& result) {
    if (!result.success) {
        initializeError = InitErrorKey(result.failure);
        Debug::Log(std::string("Store initialization FAILED: ") + Purchases::FailureName(result.failure));
        return;
    }
    initialized = true;
    // Removes the key of an earlier failed attempt, so the init error is empty once a retry works.
    initializeError.clear();
    Debug::Log("Store initialized");
}

void PurchaseHandler::OnPurchaseResult(const Purchases::PurchaseResult& result) {
    if (result.success) ProcessPurchase(result.product.id);
    else OnPurchaseFailed(result);
}

// The order matters: the grant comes before the confirmation, so the service is told the purchase
// is done only after the player has the goods. An unknown id skips grant and analytics but is
// still confirmed.
void PurchaseHandler::ProcessPurchase(const std::string& productId) {
    if (const StoreProduct* product = FindProduct(productId)) {
        Grant(*product, productId);
        Analytics::Instance().ItemAcquired(Analytics::CurrencyType::Premium, TRANSACTION_CONTEXT, product->itemAmount,
                                           product->itemId);
    } else {
        Debug::Log("Purchase of unknown product " + productId + ": nothing granted");
    }
    // Cleared before the event goes out, so a listener that reads GetPurchaseError while handling
    // it sees no old failure.
    purchaseError.clear();
    subscriptionService.SendSubscriptionEvent(productId);
    Purchases::Instance().ConfirmPurchase(productId);
}

void PurchaseHandler::Grant(const StoreProduct& product, const std::string& productId) {
    SaveHandler::Action action;  // a pack's diamonds, tickets and bought mark reach the file together
    DiamondHandler::Instance().IncreaseDiamonds(product.diamonds);
    if (!product.oneTime) return;
    TicketHandler::Instance().IncreaseChallengeTickets(product.blueTickets, false);
    TicketHandler::Instance().IncreaseCareerTickets(product.greenTickets, false);
    SaveHandler::Instance().GetSaveData().boughtOneTimeProducts.push_back(productId);
    SaveHandler::Instance().Save();
}

void PurchaseHandler::OnPurchaseFailed(const Purchases::PurchaseResult& result) {
    // Set before the event below, so listeners can already read the new key. A duplicate
    // transaction changes no key but does send the event; a cancel does neither.
    if (const char* key = PurchaseErrorKey(result.failure)) purchaseError = key;
    Debug::Log("Purchase " + result.product.title + " FAILED " + Purchases::FailureName(result.failure));
    if (result.failure != PurchaseFailure::UserCancelled) subscriptionService.SendSubscriptionEvent(EVENT_PURCHASE_FAILED);
}

}  // namespace arc
