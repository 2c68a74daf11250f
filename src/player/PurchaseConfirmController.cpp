#include "player/PurchaseConfirmController.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
// Logs the same error whether the object or its component is missing, and returns null, which the
// setters test before writing.
template <class T>
T* FindPart(GameObject& popup, const char* name) {
    GameObject* object = popup.FindInSubtree(name);
    T* part = object ? object->GetComponent<T>() : nullptr;
    if (!part) Debug::LogError(std::string("purchase confirm popup: no '") + name + "' with the expected component");
    return part;
}
}  // namespace

// The parts are looked up here and not in Start, because the opener calls the setters right after
// making the popup, before its first frame.
void PurchaseConfirmController::Awake() {
    itemImage = FindPart<Image>(gameObject(), "PurchaseItemImage");
    itemDescription = FindPart<Text>(gameObject(), "PurchaseItemDescription");
    priceText = FindPart<Text>(gameObject(), "PriceAmountText");
}

void PurchaseConfirmController::Start() { UiUtil::RectTransformToFullscreen(gameObject()); }

void PurchaseConfirmController::SetItemType(ItemType type, int amount) {
    itemType = type;
    itemAmount = amount;
    const bool green = type == ItemType::GrandPrixTicket;
    if (itemImage) itemImage->sprite = Resources::GetSprite(green ? "green-ticket" : "blue-ticket");
    if (itemDescription)
        itemDescription->text = Language::Instance().GetPhrase(green ? "GRAND_PRIX_TICKET" : "TROPHY_TICKET", std::to_string(amount));
}

void PurchaseConfirmController::SetDiamondCost(int diamondAmount) {
    diamondCost = diamondAmount;
    if (priceText) priceText->text = "x " + std::to_string(diamondAmount);
}

void PurchaseConfirmController::BuyTicketBundle(ItemType type, int amount, int diamondCost) {
    SaveHandler::Action action;  // the tickets and their price reach the file together
    const bool green = type == ItemType::GrandPrixTicket;
    if (green) TicketHandler::Instance().IncreaseCareerTickets(amount, false);
    else TicketHandler::Instance().IncreaseChallengeTickets(amount, false);
    Analytics::Instance().ItemAcquired(Analytics::CurrencyType::Soft, PurchaseHandler::TRANSACTION_CONTEXT, amount,
                                       green ? "greenTicket" : "blueTicket");
    DiamondHandler::Instance().ConsumeDiamonds(diamondCost);
}

void PurchaseConfirmController::OnItemPurchaseConfirmed() {
    BuyTicketBundle(itemType, itemAmount, diamondCost);
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayConfirmButtonClick();
    World::Current().Destroy(&gameObject());
}

// Nothing was booked when the popup opened, so there is nothing to undo.
void PurchaseConfirmController::OnItemPurchaseAborted() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
