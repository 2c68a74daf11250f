#pragma once
// A ticket bundle of the store's ticket tabs, bought with diamonds: its click hands the bundle to
// the store screen (StoreCanvasController::OnBuyButtonClicked), which confirms it or says that
// the player needs more diamonds.
//
// Fields, set per bundle in the store scene: itemType (0 blue, 1 green), itemAmount (tickets in
// the bundle), diamondAmount (its price). OnItemClicked is the bundle button's binding; it plays
// the popup sound first. Without an open store it only logs.
#include "platform/Component.h"
#include "player/PurchaseConfirmController.h"

namespace arc {

class ItemBuyClicker : public Component {
public:
    PurchaseConfirmController::ItemType itemType = PurchaseConfirmController::ItemType::TrophyTicket;
    int itemAmount = 0;
    int diamondAmount = 0;

    void OnItemClicked();
};

}  // namespace arc
