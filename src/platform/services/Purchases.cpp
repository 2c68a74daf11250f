/*
 * Keeps the active purchase service in one shared slot, creates the sandbox on first use, and
 * connects the slot to the engine's frame loop. Instance, SetInstance, Existing and the pump all
 * go through that slot, so a replacement takes effect at their next call.
 */
#include "platform/services/Purchases.h"

#include "platform/Engine.h"
#include "platform/services/SandboxPurchases.h"

namespace arc {

namespace {
// A function-local static is built on first call, so the slot is usable even during another file's
// static initialization.
std::shared_ptr<Purchases>& Slot() {
    static std::shared_ptr<Purchases> purchases;
    return purchases;
}
}  // namespace

// The reference does not keep the service alive: it may dangle after SetInstance, so fetch it
// again rather than storing it.
Purchases& Purchases::Instance() {
    std::shared_ptr<Purchases>& slot = Slot();
    if (!slot) slot = std::make_shared<SandboxPurchases>();
    return *slot;
}

void Purchases::SetInstance(std::shared_ptr<Purchases> purchases) { Slot() = std::move(purchases); }

// May be null. The pump uses this so that a frame without purchases does not create the sandbox.
std::shared_ptr<Purchases> Purchases::Existing() { return Slot(); }

const char* Purchases::FailureName(InitFailure failure) {
    switch (failure) {
        case InitFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitFailure::NoProductsAvailable: return "NoProductsAvailable";
        case InitFailure::AppNotKnown: return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

const char* Purchases::FailureName(PurchaseFailure failure) {
    switch (failure) {
        case PurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailure::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailure::UserCancelled: return "UserCancelled";
        case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailure::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailure::Unknown: return "Unknown";
    }
    return "Unknown";
}

void PumpPurchaseCallbacks() {
    // Held for the whole pump: a reply may install another service, and the one whose replies
    // are running must outlive them.
    std::shared_ptr<Purchases> purchases = Purchases::Existing();
    if (purchases) purchases->PumpReplies();
}

void InstallPurchasesPump(Engine& engine) { engine.AddServicePass(&PumpPurchaseCallbacks); }

}  // namespace arc
