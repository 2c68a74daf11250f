#pragma once
// The face of a ticket bundle: fills in its labels and picture from the ItemBuyClicker on the
// same object, so each bundle's amount and price are written once in the store scene.
//
// Before its first frame: the child "TicketImage" shows "green-ticket" or "blue-ticket", the
// label "TicketAmountText" the phrase "GRAND_PRIX_TICKET" or "TROPHY_TICKET" with the amount,
// and "TicketPriceText" the price in diamonds. A missing part is logged as an error.
#include "platform/Component.h"

namespace arc {

class TicketBundle : public Component {
protected:
    void Start() override;
};

}  // namespace arc
