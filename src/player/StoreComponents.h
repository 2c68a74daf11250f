#pragma once
// The store's part of the game's set-up: its component types for scene files, and the sandbox
// purchase service with the game's own purchase dialog.
//
//   RegisterStoreComponents();   // with the other component types, once
//   InstallStore(engine);        // once the resource folders are set
#include <string>

#include "platform/Component.h"
#include "platform/services/SandboxPurchases.h"

namespace arc {

class Engine;

// Registers StoreCanvasController, PurchaseConfirmController, ItemBuyClicker, TicketBundle and
// SandboxPurchaseDialog. Safe to call more than once.
void RegisterStoreComponents();

// Makes the engine deliver the purchase service's replies once a frame, and installs a
// SandboxPurchases for the application identifier of the settings, priced from the price list
// "store-prices" in the player's language, declining every payment when the setting
// SANDBOX_DECLINE_PAYMENTS is "true", and buying through the dialog templates/PurchaseDialog.
void InstallStore(Engine& engine);
// The sandbox's options from the settings and the price list (a missing list is logged and
// leaves the store without products).
SandboxPurchases::Options SandboxStoreOptions();

constexpr const char* SANDBOX_DECLINE_PAYMENTS = "sandboxDeclinePayments";
constexpr const char* PURCHASE_DIALOG_TEMPLATE = "templates/PurchaseDialog";
constexpr const char* PRICE_LIST_RESOURCE = "store-prices";

// The sandbox's purchase dialog: the product's title ("ProductTitleText") and price
// ("ProductPriceText"), with Buy and Cancel. Either button decides once and closes the dialog; a
// dialog destroyed undecided (a scene change) counts as Cancel.
class SandboxPurchaseDialog : public Component {
public:
    void Show(const Purchases::Product& product, SandboxPurchases::Decide decide);
    void OnBuyPressed() { Close(true); }
    void OnCancelPressed() { Close(false); }

protected:
    void OnDestroy() override;

private:
    void Close(bool buy);
    SandboxPurchases::Decide decide;
};

}  // namespace arc
