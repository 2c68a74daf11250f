/*
 * Keeps a label showing how many free tickets of one colour came back today. Enabling the
 * component subscribes it to the ticket handler and writes the text; after that, each event of its
 * own colour rewrites it from the current counts until it is disabled.
 */
#include "player/TicketRefillAmountUpdater.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/Language.h"

namespace arc {

namespace {
bool IsBlue(TicketHandler::TicketType type) { return type == TicketHandler::TicketType::BlueTicket; }

const char* EventOf(TicketHandler::TicketType type) {
    return IsBlue(type) ? TicketHandler::EVENT_TICKET_CHALLENGE : TicketHandler::EVENT_TICKET_CAREER;
}
}  // namespace

std::string TicketRefillAmountUpdater::LabelText(TicketHandler::TicketType type) {
    const TicketHandler& tickets = TicketHandler::Instance();
    const int limit = IsBlue(type) ? TicketHandler::MAX_FREE_CHALLENGE_TICKETS_PER_DAY
                                   : TicketHandler::MAX_FREE_CAREER_TICKETS_PER_DAY;
    const int refilled = IsBlue(type) ? tickets.GetChallengeTicketRefilledCount() : tickets.GetCareerTicketRefilledCount();
    const std::string limitText = std::to_string(limit);
    // With 2 green tickets returned, the phrase receives "6" and "2/6".
    return Language::Instance().GetPhrase("BONUS_TICKET_MAX_TODAY", limitText, std::to_string(refilled) + "/" + limitText);
}

void TicketRefillAmountUpdater::Refresh() {
    if (Text* label = GetComponent<Text>()) label->text = LabelText(ticketType);
}

void TicketRefillAmountUpdater::SubscriptionEventHappened(const std::string& eventIdentifier) {
    // Both colours' events come from the same service, so the other colour's are filtered out
    // here.
    if (eventIdentifier == EventOf(ticketType)) Refresh();
}

void TicketRefillAmountUpdater::OnEnable() {
    TicketHandler::Instance().subscriptionService.Subscribe(*this);
    // Changes made while the label was disabled did not reach it, so the text is brought up to
    // date here.
    Refresh();
}

void TicketRefillAmountUpdater::OnDisable() { TicketHandler::Instance().subscriptionService.Unsubscribe(*this); }

}  // namespace arc
