/*
 * Runs a store screen from two directions. Button clicks come in through listeners added in Awake
 * and FillInProducts, or through OnBuyButtonClicked, and lead to PurchaseHandler or to a popup.
 * Results come back as event strings in SubscriptionEventHappened, which redraws the affected
 * part. No balance or purchase state is stored here: labels and overlays are read again from the
 * handlers each time. Awake must run before Start, because the information label it looks up is
 * written by FillInProducts.
 */
#include "player/StoreCanvasController.h"

#include <functional>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PopupMessageController.h"
#include "presentation/PopupRewardController.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
// The one slot behind Instance(), written by Awake and OnDestroy.
Handle<StoreCanvasController>& Current() {
    static Handle<StoreCanvasController> current;
    return current;
}

AudioHandler* Audio() { return AudioHandler::Instance(); }

// The diamond products' places in the diamond tab: its children from this index on.
constexpr size_t FIRST_DIAMOND_ITEM = 2;
constexpr size_t DIAMOND_PRODUCTS = 6;

// The diamond tab's item of the product at `index` of the product table; null when missing.
GameObject* DiamondItem(GameObject* diamondTab, size_t index) {
    // Index 0 gives child 2 and index 5 gives child 7. Index 6 is refused even if the tab has a
    // ninth child, because table entries past the first six have no place in this tab.
    const size_t child = FIRST_DIAMOND_ITEM + index;
    return diamondTab && index < DIAMOND_PRODUCTS && child < diamondTab->ChildCount() ? diamondTab->Child(child) : nullptr;
}
}  // namespace

// The row order is a contract: OpenTrophyTicketTab() to OpenMiscTab() pass the fixed indices 0 to
// 3, so moving a row changes which tab they open.
const StoreCanvasController::Tab StoreCanvasController::TABS[4] = {
    {"TabContainerBlueTicket", "TabBlueTicket"},
    {"TabContainerGreenTicket", "TabGreenTicket"},
    {"TabContainerDiamond", "TabDiamond"},
    {"TabContainerMisc", "TabMisc"},
};

StoreCanvasController* StoreCanvasController::Instance() { return Current().Get(); }

// Logs a missing object once per lookup and returns null, so callers simply skip that part and
// carry on with the rest.
GameObject* StoreCanvasController::Named(const std::string& name) {
    GameObject* object = gameObject().FindInSubtree(name);
    if (!object) Debug::LogError("store: no object '" + name + "'");
    return object;
}

void StoreCanvasController::Awake() {
    // A later store overwrites the slot, which is why OnDestroy has to check who holds it.
    Current() = Handle<StoreCanvasController>(this);
    if (GameObject* info = Named("DiamondInformationText")) diamondInformationText = info->GetComponent<Text>();
    for (size_t i = 0; i < 4; ++i) {
        Button* button = nullptr;
        if (GameObject* tab = Named(TABS[i].button)) button = tab->GetComponent<Button>();
        if (!button) continue;
        // The index is captured by value, so each button keeps its own tab number. A reference
        // would dangle once the loop has ended.
        button->onClick.AddListener(*this, [this, i] {
            if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
            OpenTab(i);
        });
    }
}

void StoreCanvasController::OnDestroy() {
    // With store A created first and B second, the slot holds B; destroying A must then leave it
    // alone.
    if (Current().Get() == this) Current() = Handle<StoreCanvasController>();
}

void StoreCanvasController::OnEnable() {
    // The flag pairs each subscribe with one unsubscribe, so a repeated enable cannot register
    // this listener twice.
    if (listening) return;
    listening = true;
    PurchaseHandler::Instance().subscriptionService.Subscribe(*this);
    DiamondHandler::Instance().subscriptionService.Subscribe(*this);
}

void StoreCanvasController::OnDisable() {
    if (!listening) return;
    listening = false;
    PurchaseHandler::Instance().subscriptionService.Unsubscribe(*this);
    DiamondHandler::Instance().subscriptionService.Unsubscribe(*this);
}

void StoreCanvasController::Start() {
    UiUtil::RectTransformToFullscreen(gameObject());
    // Bought packs come from a static query that does not wait for the store connection, so the
    // overlays are set even when FillInProducts returns early.
    ShowBoughtPacks();
    FillInProducts();
    ShowDiamondCount();
}

void StoreCanvasController::ShowBoughtPacks() {
    // The overlay is set to the current answer in both directions, so this can be called again
    // after any purchase event.
    if (GameObject* small = Named("BoughtSmallPackContainer"))
        small->SetActive(PurchaseHandler::IsBought(PurchaseHandler::ProductId(PurchaseHandler::STARTER_PACK_SMALL)));
    if (GameObject* large = Named("BoughtLargePackContainer"))
        large->SetActive(PurchaseHandler::IsBought(PurchaseHandler::ProductId(PurchaseHandler::STARTER_PACK_LARGE)));
}

void StoreCanvasController::FillInProducts() {
    const PurchaseHandler& handler = PurchaseHandler::Instance();
    const Language& language = Language::Instance();
    if (!handler.IsInitialized()) {
        const std::string& error = handler.GetInitError();
        if (diamondInformationText) diamondInformationText->text = language.GetPhrase(error.empty() ? "STORE_INIT_WAITING" : error);
        return;
    }
    if (diamondInformationText) diamondInformationText->text = language.GetPhrase("DIAMOND_INFO");
    GameObject* diamonds = Named("TabContainerDiamond");
    for (const Purchases::Product& product : handler.GetAllProducts()) {
        // Products the store reports but the table does not list are skipped without a log entry.
        const StoreProduct* known = PurchaseHandler::FindProduct(product.id);
        if (!known) continue;
        // As a std::string, the suffix is compared by its characters below.
        const std::string suffix = known->suffix;
        GameObject* item = nullptr;
        // The two packs have containers of their own. For the others, the distance of the entry
        // from the start of the table is the index, so FindProduct must point into Products()
        // itself. The third entry gives 2, which DiamondItem turns into child 4.
        if (suffix == PurchaseHandler::STARTER_PACK_SMALL) item = Named("SmallStarterPackContainer");
        else if (suffix == PurchaseHandler::STARTER_PACK_LARGE) item = Named("LargeStarterPackContainer");
        else item = DiamondItem(diamonds, static_cast<size_t>(known - PurchaseHandler::Products().data()));
        WireProductButton(item, product.id, product.priceText);
    }
}

void StoreCanvasController::WireProductButton(GameObject* item, const std::string& productId, const std::string& priceText) {
    // A null item is accepted and ends in the same log line as an item without a button; the
    // caller's loop then goes on to the next product.
    Button* button = item ? item->GetComponentInChildren<Button>(true) : nullptr;
    if (!button) {
        Debug::LogError("store: no button for " + productId);
        return;
    }
    // The id is copied into the listener, because the reference belongs to the caller and the
    // click comes much later.
    button->onClick.AddListener(*this, [this, productId] { OnBuyProductButtonPressed(productId); });
    if (Text* label = button->gameObject().GetComponentInChildren<Text>(true)) label->text = priceText;
}

void StoreCanvasController::ShowDiamondCount() {
    // Searched directly instead of through Named(), so a store without this counter logs no error.
    GameObject* counter = gameObject().FindInSubtree("StoreDiamondCount");
    Text* label = counter ? counter->GetComponent<Text>() : nullptr;
    if (label) label->text = std::to_string(DiamondHandler::Instance().GetNumberOfDiamonds());
}

void StoreCanvasController::SubscriptionEventHappened(const std::string& eventIdentifier) {
    // A purchased pack is announced by its own product id. Either pack refreshes both overlays,
    // and events that match no branch are ignored.
    if (eventIdentifier == DiamondHandler::EVENT_DIAMONDS) ShowDiamondCount();
    else if (eventIdentifier == PurchaseHandler::ProductId(PurchaseHandler::STARTER_PACK_SMALL) ||
             eventIdentifier == PurchaseHandler::ProductId(PurchaseHandler::STARTER_PACK_LARGE))
        ShowBoughtPacks();
    else if (eventIdentifier == PurchaseHandler::EVENT_PURCHASE_FAILED)
        OpenMessagePopup("STORE_PURCHASE_ERROR_HEADLINE", PurchaseHandler::Instance().GetPurchaseError());
}

// ------------------------------------------------------------------------------------ tabs

void StoreCanvasController::OpenTrophyTicketTab() { OpenTab(0); }
void StoreCanvasController::OpenGrandPrixTicketTab() { OpenTab(1); }
void StoreCanvasController::OpenDiamondTab() { OpenTab(2); }
void StoreCanvasController::OpenMiscTab() { OpenTab(3); }

// Expects an index from 0 to 3; a larger one would hide all four containers and leave no tab
// selected.
void StoreCanvasController::OpenTab(size_t index) {
    for (size_t i = 0; i < 4; ++i) {
        if (GameObject* container = Named(TABS[i].container)) container->SetActive(i == index);
        GameObject* tab = Named(TABS[i].button);
        // A missing tab button costs only its highlight, because the container has already been
        // switched.
        if (!tab) continue;
        if (i == index) SetSelectedTab(*tab);
        else SetUnselectedTab(*tab);
    }
}

void StoreCanvasController::SetSelectedTab(GameObject& tabObject) {
    if (Image* image = tabObject.GetComponent<Image>()) image->color = selectedTabColor;
    if (RectTransform* rect = tabObject.rectTransform()) rect->SetSize(selectedTabSize);
}

void StoreCanvasController::SetUnselectedTab(GameObject& tabObject) {
    if (Image* image = tabObject.GetComponent<Image>()) image->color = unselectedTabColor;
    if (RectTransform* rect = tabObject.rectTransform()) rect->SetSize(unselectedTabSize);
}

void StoreCanvasController::CloseStore() {
    if (AudioHandler* audio = Audio()) audio->PlayBackButtonClick();
    World::Current().Destroy(&gameObject());
}

// ---------------------------------------------------------------------------------- buying

void StoreCanvasController::OnBuyButtonClicked(ItemType type, int itemAmount, int diamondAmount) {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
    // A balance equal to the price is enough: at a price of 50, 50 diamonds lead to the confirm
    // popup and 49 to the too-few popup. Nothing is deducted here.
    if (DiamondHandler::Instance().GetNumberOfDiamonds() < diamondAmount) {
        if (AudioHandler* audio = Audio()) audio->PlayPopupMessage();
        OpenTooFewDiamondsPopup();
        return;
    }
    OpenPurchaseConfirmPopup(type, itemAmount, diamondAmount);
}

void StoreCanvasController::OnBuyProductButtonPressed(const std::string& productId) {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
    // This only starts the purchase. Its outcome arrives through SubscriptionEventHappened, which
    // is subscribed only while the store is enabled.
    PurchaseHandler::Instance().PurchaseProduct(productId);
}

// ---------------------------------------------------------------------------------- popups

GameObject* StoreCanvasController::Popup(const GameObject* original) {
    if (!original) {
        Debug::LogError("store: a popup template is missing");
        return nullptr;
    }
    GameObject* popup = World::Current().Instantiate(*original, &gameObject());
    // The original is an inactive object inside the store, so its copy has to be switched on. The
    // overload for template files has no such step.
    popup->SetActive(true);
    UiUtil::RectTransformToFullscreen(*popup);
    return popup;
}

GameObject* StoreCanvasController::Popup(const Template& popupTemplate) {
    if (!popupTemplate) {
        Debug::LogError("store: a popup template is missing");
        return nullptr;
    }
    GameObject* popup = World::Current().Instantiate(popupTemplate, &gameObject());
    UiUtil::RectTransformToFullscreen(*popup);
    return popup;
}

GameObject* StoreCanvasController::OpenTooFewDiamondsPopup() {
    GameObject* popup = Popup(tooFewDiamondsPopupTemplate.Get());
    if (!popup) return nullptr;
    // Both button actions run after this function has returned, so they hold the popup through a
    // handle copied into them.
    Handle<GameObject> self(popup);
    // Adds the action with the popup as listener owner, not the store. A missing button is logged
    // and the popup still opens with whatever could be wired.
    auto wire = [&](const char* name, std::function<void()> action) {
        GameObject* object = popup->FindInSubtree(name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (button) button->onClick.AddListener(*popup, std::move(action));
        else Debug::LogError(std::string("store: the too-few-diamonds popup has no ") + name);
    };
    // The popup is removed first, then the store beneath it switches to the diamond tab.
    wire("YesButton", [this, self] {
        if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
        World::Current().Destroy(self.Get());
        OpenDiamondTab();
    });
    wire("NoButton", [self] {
        if (AudioHandler* audio = Audio()) audio->PlayBackButtonClick();
        World::Current().Destroy(self.Get());
    });
    return popup;
}

GameObject* StoreCanvasController::OpenPurchaseConfirmPopup(ItemType type, int itemAmount, int diamondAmount) {
    GameObject* popup = Popup(purchaseConfirmPopupTemplate.Get());
    auto* confirm = popup ? popup->GetComponent<PurchaseConfirmController>() : nullptr;
    // A popup without the controller is still returned, with its item and cost not filled in, so a
    // non-null result does not prove that they were set.
    if (!confirm) return popup;
    confirm->SetItemType(type, itemAmount);
    confirm->SetDiamondCost(diamondAmount);
    return popup;
}

GameObject* StoreCanvasController::OpenAdConsentPopup() { return Popup(adConsentPopupTemplate); }

GameObject* StoreCanvasController::OpenMessagePopup(const std::string& headlineIdentifier, const std::string& messageIdentifier) {
    // The copy is made before the phrases are looked up; if it has no PopupMessageController, it
    // keeps the template's own texts.
    GameObject* popup = Popup(generalMessagePopupTemplate);
    auto* message = popup ? popup->GetComponent<PopupMessageController>() : nullptr;
    const Language& language = Language::Instance();
    if (message) message->SetHeadlineAndMessage(language.GetPhrase(headlineIdentifier), language.GetPhrase(messageIdentifier));
    return popup;
}

GameObject* StoreCanvasController::OpenRewardPopup(const std::string& itemImageUrl, const std::string& itemDescriptionText,
                                                   const std::string& rewardDescriptionText) {
    GameObject* popup = Popup(rewardPopupTemplate);
    auto* reward = popup ? popup->GetComponent<PopupRewardController>() : nullptr;
    // Nothing goes through Language here, unlike in OpenMessagePopup, so callers must pass
    // finished texts rather than phrase keys.
    if (reward) reward->SetRewardInfo(itemImageUrl, itemDescriptionText, rewardDescriptionText);
    return popup;
}

}  // namespace arc
