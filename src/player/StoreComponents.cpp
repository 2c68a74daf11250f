#include "player/StoreComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/XmlReader.h"
#include "player/AdComponents.h"
#include "platform/ui/Text.h"
#include "player/ItemBuyClicker.h"
#include "player/PurchaseConfirmController.h"
#include "player/PurchaseHandler.h"
#include "player/StoreCanvasController.h"
#include "player/TicketBundle.h"
#include "presentation/AudioHandler.h"
#include "presentation/GameSettings.h"
#include "presentation/Language.h"

namespace arc {

namespace {
// The strings are the names under which these members are registered, separate from the C++
// identifiers. Renaming a member in C++ leaves its string as it is; changing a string breaks
// whatever refers to the member by that name.
void RegisterStoreScreen(ComponentRegistry& registry) {
    registry.Register<StoreCanvasController>("StoreCanvasController")
        .NeedsRect()
        .Field("selectedTabColor", &StoreCanvasController::selectedTabColor)
        .Field("selectedTabSize", &StoreCanvasController::selectedTabSize)
        .Field("unselectedTabColor", &StoreCanvasController::unselectedTabColor)
        .Field("unselectedTabSize", &StoreCanvasController::unselectedTabSize)
        .Field("purchaseConfirmPopupTemplate", &StoreCanvasController::purchaseConfirmPopupTemplate)
        .Field("tooFewDiamondsPopupTemplate", &StoreCanvasController::tooFewDiamondsPopupTemplate)
        .Field("adConsentPopupTemplate", &StoreCanvasController::adConsentPopupTemplate)
        .Field("generalMessagePopupTemplate", &StoreCanvasController::generalMessagePopupTemplate)
        .Field("rewardPopupTemplate", &StoreCanvasController::rewardPopupTemplate)
        .Operation("OpenTrophyTicketTab", &StoreCanvasController::OpenTrophyTicketTab)
        .Operation("OpenGrandPrixTicketTab", &StoreCanvasController::OpenGrandPrixTicketTab)
        .Operation("OpenDiamondTab", &StoreCanvasController::OpenDiamondTab)
        .Operation("OpenMiscTab", &StoreCanvasController::OpenMiscTab)
        .Operation("CloseStore", &StoreCanvasController::CloseStore);
}

// The dialog goes on its own canvas, drawn above every screen and the store.
bool PresentPurchaseDialog(const Purchases::Product& product, SandboxPurchases::Decide decide) {
    // Returns true only when a dialog has taken over the callback. On false, decide has not been
    // passed on and nobody will answer it from here.
    if (!World::Exists()) return false;
    World& world = World::Current();
    const Template dialogTemplate = world.Library().LoadTemplate(PURCHASE_DIALOG_TEMPLATE);
    // Each step passes a null on to the next, so the one test of controller below covers a
    // template that did not load, an object that was not created and an object without the dialog
    // component.
    GameObject* dialog = dialogTemplate ? world.Instantiate(dialogTemplate, nullptr) : nullptr;
    auto* controller = dialog ? dialog->GetComponent<SandboxPurchaseDialog>() : nullptr;
    if (!controller) return false;
    controller->Show(product, std::move(decide));
    return true;
}

// A list that cannot be read gives an empty vector after a log entry. Only ResourceError is
// caught, and only around the reading: parsing happens after the try block, so an exception from
// ReadPriceList would reach the caller.
std::vector<ProductPrice> ReadPrices() {
    std::string text;
    try {
        text = Resources::ReadText(PRICE_LIST_RESOURCE);
    } catch (const ResourceError& e) {
        Debug::LogError(std::string("store: no price list: ") + e.what());
        return {};
    }
    return SandboxPurchases::ReadPriceList(text, std::string(PRICE_LIST_RESOURCE) + ".xml");
}
}  // namespace

void RegisterStoreComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("StoreCanvasController")) return;  // registering again would orphan the built components' types
    RegisterAdComponents();  // the ticket tabs' video buttons
    RegisterStoreScreen(registry);
    registry.Register<PurchaseConfirmController>("PurchaseConfirmController")
        .NeedsRect()
        .Operation("OnItemPurchaseConfirmed", &PurchaseConfirmController::OnItemPurchaseConfirmed)
        .Operation("OnItemPurchaseAborted", &PurchaseConfirmController::OnItemPurchaseAborted);
    registry.Register<ItemBuyClicker>("ItemBuyClicker")
        .Field("itemType", &ItemBuyClicker::itemType)
        .Field("itemAmount", &ItemBuyClicker::itemAmount)
        .Field("diamondAmount", &ItemBuyClicker::diamondAmount)
        .Operation("OnItemClicked", &ItemBuyClicker::OnItemClicked);
    registry.Register<TicketBundle>("TicketBundle");
    registry.Register<SandboxPurchaseDialog>("SandboxPurchaseDialog")
        .NeedsRect()
        .Operation("OnBuyPressed", &SandboxPurchaseDialog::OnBuyPressed)
        .Operation("OnCancelPressed", &SandboxPurchaseDialog::OnCancelPressed);
}

SandboxPurchases::Options SandboxStoreOptions() {
    SandboxPurchases::Options options;
    options.applicationId = GameSettings::Get(PurchaseHandler::APPLICATION_ID_SETTING);
    options.prices = ReadPrices();
    // A function rather than a fixed string, so every call reads the preference anew and a
    // language chosen after set-up is picked up. English is the default handed to the lookup.
    options.language = [] { return PlayerPrefs::GetString(Language::PREF_LANGUAGE, Language::LANG_ENGLISH); };
    // The comparison is exact: "True" or "1" does not turn declining on.
    options.declinePayments = GameSettings::Get(SANDBOX_DECLINE_PAYMENTS) == "true";
    return options;
}

// The presenter is set before SetInstance, so code that gets the service through Purchases finds
// it already able to show its dialog.
void InstallStore(Engine& engine) {
    InstallPurchasesPump(engine);
    auto sandbox = std::make_shared<SandboxPurchases>(SandboxStoreOptions());
    sandbox->SetPresenter(&PresentPurchaseDialog);
    Purchases::SetInstance(sandbox);
}

// ---------------------------------------------------------------------------- the dialog

void SandboxPurchaseDialog::Show(const Purchases::Product& product, SandboxPurchases::Decide decideWith) {
    // The callback is stored before the labels are filled in. A label missing from the template is
    // skipped, and the buttons can still answer the purchase.
    decide = std::move(decideWith);
    if (GameObject* title = gameObject().FindInSubtree("ProductTitleText"))
        if (Text* label = title->GetComponent<Text>()) label->text = product.title;
    if (GameObject* price = gameObject().FindInSubtree("ProductPriceText"))
        if (Text* label = price->GetComponent<Text>()) label->text = product.priceText;
}

void SandboxPurchaseDialog::Close(bool buy) {
    // The sounds are optional: without an AudioHandler the decision goes ahead in silence.
    if (AudioHandler* audio = AudioHandler::Instance()) {
        if (buy) audio->PlayConfirmButtonClick();
        else audio->PlayBackButtonClick();
    }
    // The callback is moved into a local and the field is then set to null, because a moved-from
    // object need not be empty. This must happen before Destroy: OnDestroy answers false to any
    // callback it still finds, so after Buy the service would otherwise hear true and then false.
    if (SandboxPurchases::Decide pending = std::move(decide)) pending(buy);
    decide = nullptr;
    World::Current().Destroy(&gameObject());
}

void SandboxPurchaseDialog::OnDestroy() {
    // A callback still held here means that Close has not run. After Close the field is null and
    // this does nothing, so each purchase gets a single answer.
    if (SandboxPurchases::Decide pending = std::move(decide)) pending(false);
    decide = nullptr;
}

}  // namespace arc
