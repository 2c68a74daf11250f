#pragma once
// The popup that confirms buying a ticket bundle with diamonds: the bundle's picture, its
// description and its price, with a confirm and an abort button.
//
//   auto* confirm = popup->GetComponent<PurchaseConfirmController>();
//   confirm->SetItemType(PurchaseConfirmController::ItemType::TrophyTicket, 10);
//   confirm->SetDiamondCost(30);
//
// When created it finds, in its own object tree, "PurchaseItemImage" (an image),
// "PurchaseItemDescription" and "PriceAmountText" (labels); before its first frame it stretches
// over its parent. Confirm (OnItemPurchaseConfirmed, a button binding) adds the tickets to the
// bought stock, reports them to analytics (soft currency, context "store"), takes the diamonds,
// plays the confirm click and closes the popup; it does not check the diamonds again (the store
// did before opening it). Abort plays the back click and closes it.
#include "platform/Component.h"

namespace arc {

class Image;
class Text;

class PurchaseConfirmController : public Component {
public:
    enum class ItemType { TrophyTicket = 0, GrandPrixTicket = 1 };

    // Picture "green-ticket" for GrandPrixTicket, else "blue-ticket"; description phrase
    // "GRAND_PRIX_TICKET" or "TROPHY_TICKET" with the amount.
    void SetItemType(ItemType type, int amount);
    // The price label reads "x " + the cost.
    void SetDiamondCost(int diamondAmount);

    void OnItemPurchaseConfirmed();
    // What a confirm does to the record: the tickets to the bought stock, the analytics event,
    // the diamonds taken; one save.
    static void BuyTicketBundle(ItemType type, int amount, int diamondCost);
    void OnItemPurchaseAborted();

    ItemType GetItemType() const { return itemType; }
    int GetItemAmount() const { return itemAmount; }
    int GetDiamondCost() const { return diamondCost; }

protected:
    void Awake() override;
    void Start() override;

private:
    ItemType itemType = ItemType::TrophyTicket;
    int itemAmount = 0;
    int diamondCost = 0;
    Image* itemImage = nullptr;
    Text* itemDescription = nullptr;
    Text* priceText = nullptr;
};

}  // namespace arc
