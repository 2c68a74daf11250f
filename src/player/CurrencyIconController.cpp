/*
 * Puts the shared behaviour of the currency counters in a base class and leaves the differences to
 * overrides: which service to listen to, which event means a change, what text to show and which
 * store event to send. A count change travels from the handler's event through
 * SubscriptionEventHappened to Refresh, which reads the current value again. A plus press goes the
 * other way, creating the store and then announcing the wanted page through a service common to
 * all counters.
 */
#include "player/CurrencyIconController.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/CoinHandler.h"
#include "player/DiamondHandler.h"
#include "player/TicketPopupController.h"
#include "presentation/AudioHandler.h"

namespace arc {

namespace {
bool IsBlue(TicketHandler::TicketType type) { return type == TicketHandler::TicketType::BlueTicket; }

// An unset template gives null and creates nothing.
GameObject* MakeUnderCanvas(const Template& source) {
    if (!source) return nullptr;
    World& world = World::Current();
    return world.Instantiate(source, world.Find("Canvas"));
}
}  // namespace

// Shared by every counter and independent of their lifetimes, so a subscriber need not know which
// counter was pressed.
SubscriptionService& CurrencyIconController::StoreRequests() {
    static SubscriptionService requests;
    return requests;
}

void CurrencyIconController::Refresh() {
    // The label is found by position, as the second child of the first child; reordering the
    // children in a scene breaks this, and a missing one leaves the text unchanged.
    GameObject* frame = gameObject().ChildCount() > 0 ? gameObject().Child(0) : nullptr;
    GameObject* label = frame && frame->ChildCount() > 1 ? frame->Child(1) : nullptr;
    if (Text* text = label ? label->GetComponent<Text>() : nullptr) text->text = CountText();
}

void CurrencyIconController::OnPlusButtonPressed() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    const char* event = StoreEvent();
    // A counter with no store event plays the click and stops here, before any store is created.
    if (!event) return;
    // The store is created before the event is sent, so a listener that comes with it can already
    // hear the request.
    MakeUnderCanvas(storeTemplate);
    StoreRequests().SendSubscriptionEvent(event);
}

void CurrencyIconController::SubscriptionEventHappened(const std::string& eventIdentifier) {
    // Both ticket colours send through the same service, so this test keeps a blue counter from
    // redrawing on green changes.
    if (eventIdentifier == CountEvent()) Refresh();
}

void CurrencyIconController::Start() {
    // Source is looked up on each call instead of being stored, here and in OnDestroy.
    Source().Subscribe(*this);
    Refresh();
}

void CurrencyIconController::OnDestroy() { Source().Unsubscribe(*this); }

void TicketIconController::OnIconPressed() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    // The popup is created first and told its colour afterwards, so one template can serve both
    // colours.
    if (GameObject* popup = MakeUnderCanvas(ticketPopupTemplate))
        if (auto* controller = popup->GetComponent<TicketPopupController>()) controller->SetTicketType(ticketType);
}

SubscriptionService& TicketIconController::Source() const { return TicketHandler::Instance().subscriptionService; }

const char* TicketIconController::CountEvent() const {
    return IsBlue(ticketType) ? TicketHandler::EVENT_TICKET_CHALLENGE : TicketHandler::EVENT_TICKET_CAREER;
}

// Blue reads the challenge counts and green the career counts; 2 free and 7 bought give "2+7", not
// the sum.
std::string TicketIconController::CountText() const {
    const TicketHandler& tickets = TicketHandler::Instance();
    const int free = IsBlue(ticketType) ? tickets.GetNumberOfFreeChallengeTickets() : tickets.GetNumberOfFreeCareerTickets();
    const int bought =
        IsBlue(ticketType) ? tickets.GetNumberOfUnfreeChallengeTickets() : tickets.GetNumberOfUnfreeCareerTickets();
    return std::to_string(free) + "+" + std::to_string(bought);
}

const char* TicketIconController::StoreEvent() const {
    return IsBlue(ticketType) ? SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET
                              : SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET;
}

SubscriptionService& DiamondIconController::Source() const { return DiamondHandler::Instance().subscriptionService; }
const char* DiamondIconController::CountEvent() const { return DiamondHandler::EVENT_DIAMONDS; }
// Diamonds have no free and bought parts here, so the text is a single number.
std::string DiamondIconController::CountText() const {
    return std::to_string(DiamondHandler::Instance().GetNumberOfDiamonds());
}

SubscriptionService& CoinIconController::Source() const { return CoinHandler::Instance().subscriptionService; }
const char* CoinIconController::CountEvent() const { return CoinHandler::EVENT_COINS; }
std::string CoinIconController::CountText() const { return std::to_string(CoinHandler::Instance().GetNumberOfCoins()); }

}  // namespace arc
