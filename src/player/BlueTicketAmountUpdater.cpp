#include "player/BlueTicketAmountUpdater.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "player/TicketHandler.h"

namespace arc {

std::string BlueTicketAmountUpdater::AmountText() {
    const TicketHandler& tickets = TicketHandler::Instance();
    return std::to_string(tickets.GetNumberOfFreeChallengeTickets()) + "+" +
           std::to_string(tickets.GetNumberOfUnfreeChallengeTickets());
}

void BlueTicketAmountUpdater::Refresh() {
    if (Text* label = GetComponent<Text>()) label->text = AmountText();
}

void BlueTicketAmountUpdater::SubscriptionEventHappened(const std::string& eventIdentifier) {
    if (eventIdentifier == TicketHandler::EVENT_TICKET_CHALLENGE) Refresh();
}

void BlueTicketAmountUpdater::Start() {
    TicketHandler::Instance().subscriptionService.Subscribe(*this);
    Refresh();
}

// The handler may have been made anew since Start (tests reset it); unsubscribing from a fresh
// one does nothing, and a destroyed listener is never called anyway.
void BlueTicketAmountUpdater::OnDestroy() { TicketHandler::Instance().subscriptionService.Unsubscribe(*this); }

}  // namespace arc
