/*
 * Fills in a ticket bundle once, at start, from the same ItemBuyClicker fields that are set in the
 * scene. Each picture or label is looked up separately, so one missing part does not keep the
 * others from being filled in.
 */
#include "player/TicketBundle.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ItemBuyClicker.h"
#include "presentation/Language.h"

namespace arc {

namespace {
// A missing child and a child without a T component give the same log message and a null result,
// which the caller must test.
template <class T>
T* Part(GameObject& bundle, const char* name) {
    GameObject* object = bundle.FindInSubtree(name);
    T* part = object ? object->GetComponent<T>() : nullptr;
    if (!part) Debug::LogError("ticket bundle '" + bundle.Name() + "': no '" + name + "' with the expected component");
    return part;
}
}  // namespace

void TicketBundle::Start() {
    const ItemBuyClicker* clicker = GetComponent<ItemBuyClicker>();
    if (!clicker) {
        Debug::LogError("ticket bundle '" + gameObject().Name() + "' has no ItemBuyClicker");
        return;
    }
    // Every item type other than GrandPrixTicket gets the blue look. A GrandPrixTicket bundle of 3
    // shows "green-ticket" and the phrase "GRAND_PRIX_TICKET" with "3".
    const bool green = clicker->itemType == PurchaseConfirmController::ItemType::GrandPrixTicket;
    if (auto* image = Part<Image>(gameObject(), "TicketImage")) image->sprite = Resources::GetSprite(green ? "green-ticket" : "blue-ticket");
    if (auto* amount = Part<Text>(gameObject(), "TicketAmountText"))
        amount->text = Language::Instance().GetPhrase(green ? "GRAND_PRIX_TICKET" : "TROPHY_TICKET", std::to_string(clicker->itemAmount));
    if (auto* price = Part<Text>(gameObject(), "TicketPriceText")) price->text = std::to_string(clicker->diamondAmount);
}

}  // namespace arc
