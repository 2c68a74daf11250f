#pragma once
// The store screen: four tabs (blue tickets, green tickets, diamonds, packs) over whatever screen
// opened it, and the popups of buying.
//
//   GameObject* store = world.Instantiate(storeTemplate, canvas);     // templates/Store
//   store->GetComponent<StoreCanvasController>()->OpenDiamondTab();
//
// Reachable as Instance() from its creation until it is destroyed (the newest store when more
// than one exists). When created it finds, in its own object tree, the tab containers
// "TabContainerBlueTicket", "TabContainerGreenTicket", "TabContainerDiamond", "TabContainerMisc",
// the tab buttons "TabBlueTicket", "TabGreenTicket", "TabDiamond", "TabMisc" (wired here to open
// their tab), the label "DiamondInformationText", the pack containers "SmallStarterPackContainer"
// and "LargeStarterPackContainer" and their bought overlays "BoughtSmallPackContainer" and
// "BoughtLargePackContainer". Its own root is the canvas of its popups: every popup is placed
// under it, above the tabs.
//
// Before its first frame it stretches over its parent, shows each bought overlay only for a pack
// the save record lists as bought, and fills in the real-money products: without a store
// connection the information label explains why (the init error's phrase, or "still waiting") and
// the buttons stay unwired; otherwise the label reads "DIAMOND_INFO" and every product's button
// (children 2 to 7 of the diamond container for 50 ... 2000 diamonds, the button inside each pack
// container) buys it and shows its localized price. While enabled it listens to the purchase
// handler: a bought pack shows its overlay, a failed purchase opens the message popup.
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/Math.h"
#include "player/PurchaseConfirmController.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class Text;

class StoreCanvasController : public Component, public ISubscriptionListener {
public:
    using ItemType = PurchaseConfirmController::ItemType;

    // Tab looks: light grey and larger when selected, dark blue when not.
    Color selectedTabColor = Color::FromHSV(0.0f, 0.0f, 0.8f);
    Vec2 selectedTabSize{160.0f, 140.0f};
    Color unselectedTabColor = Color::FromHSV(0.61388886f, 0.82f, 0.35f);
    Vec2 unselectedTabSize{150.0f, 128.0f};

    // Popup templates: two are (inactive) objects of the store itself, three are files.
    Handle<GameObject> purchaseConfirmPopupTemplate;
    Handle<GameObject> tooFewDiamondsPopupTemplate;
    Template adConsentPopupTemplate;
    Template generalMessagePopupTemplate;
    Template rewardPopupTemplate;

    static StoreCanvasController* Instance();

    // Show that tab's container, hide the other three, and mark its tab button as selected.
    void OpenTrophyTicketTab();
    void OpenGrandPrixTicketTab();
    void OpenDiamondTab();
    void OpenMiscTab();
    // The tab's image takes the selected or unselected colour, its rectangle the matching size.
    void SetSelectedTab(GameObject& tabObject);
    void SetUnselectedTab(GameObject& tabObject);
    // The back button: back click, and the store is destroyed.
    void CloseStore();

    // A ticket bundle was clicked: common click, then the confirm popup, or the too-few-diamonds
    // popup when the player has fewer diamonds than the price.
    void OnBuyButtonClicked(ItemType type, int itemAmount, int diamondAmount);
    // A real-money product's button: common click, and the purchase starts.
    void OnBuyProductButtonPressed(const std::string& productId);

    // The popups, each created from its template under the store. Null when the template is
    // missing (logged).
    GameObject* OpenTooFewDiamondsPopup();
    GameObject* OpenPurchaseConfirmPopup(ItemType type, int itemAmount, int diamondAmount);
    // The ad consent popup; its controller (and whom it tells) is the caller's to set up.
    GameObject* OpenAdConsentPopup();
    // Headline and message are phrase keys.
    GameObject* OpenMessagePopup(const std::string& headlineIdentifier, const std::string& messageIdentifier);
    // The texts are shown as given.
    GameObject* OpenRewardPopup(const std::string& itemImageUrl, const std::string& itemDescriptionText,
                                const std::string& rewardDescriptionText);

    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Tab {
        const char* container;
        const char* button;
    };
    void OpenTab(size_t index);
    GameObject* Popup(const GameObject* original);
    GameObject* Popup(const Template& popupTemplate);
    GameObject* Named(const std::string& name);
    void ShowBoughtPacks();
    void FillInProducts();
    void WireProductButton(GameObject* item, const std::string& productId, const std::string& priceText);
    void ShowDiamondCount();

    static const Tab TABS[4];
    Text* diamondInformationText = nullptr;
    bool listening = false;
};

}  // namespace arc
