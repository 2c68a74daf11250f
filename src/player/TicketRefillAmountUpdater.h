#pragma once
// The label of how many free tickets of one colour came back today against the daily limit:
// BONUS_TICKET_MAX_TODAY with [0] = the limit (8 blue, 6 green) and [1] = "returned/limit".
// Written whenever the object is shown, and on every change of that colour's tickets while it
// is shown; it listens only while shown.
#include <string>

#include "platform/Component.h"
#include "player/TicketHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class TicketRefillAmountUpdater : public Component, public ISubscriptionListener {
public:
    TicketHandler::TicketType ticketType = TicketHandler::TicketType::BlueTicket;

    static std::string LabelText(TicketHandler::TicketType type);
    void Refresh();
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace arc
