#include "player/BackgroundServiceHandler.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "player/DeviceClock.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"

namespace arc {

namespace {
using TicketType = TicketHandler::TicketType;

Handle<BackgroundServiceHandler>& Current() {
    static Handle<BackgroundServiceHandler> current;
    return current;
}

// The name identifies the running sequence, so starting, testing and stopping must all take it
// from here.
const char* CheckName(TicketType type) {
    return type == TicketType::BlueTicket ? "CheckForRegainedChallengeTickets" : "CheckForRegainedCareerTickets";
}

const std::deque<DateTime>& Queue(TicketType type) {
    TicketHandler& tickets = TicketHandler::Instance();
    return type == TicketType::BlueTicket ? tickets.GetRegainChallengeTicketsTimes() : tickets.GetRegainCareerTicketsTimes();
}

void HandBack(TicketType type) {
    if (type == TicketType::BlueTicket) TicketHandler::Instance().RegainFreeChallengeTicket(1);
    else TicketHandler::Instance().RegainFreeCareerTicket(1);
}
}  // namespace

BackgroundServiceHandler* BackgroundServiceHandler::Instance() { return Current().Get(); }

void BackgroundServiceHandler::Awake() {
    // Destroys the whole object and not just the component, and returns before the copy can
    // replace the live handler.
    if (Current() && Current().Get() != this) {
        World::Current().Destroy(&gameObject());
        return;
    }
    Current() = Handle<BackgroundServiceHandler>(this);
    World::Current().DontDestroyOnLoad(&gameObject());
}

void BackgroundServiceHandler::OnDestroy() {
    // A rejected copy also gets here; the test keeps it from clearing the handle of the live one.
    if (Current().Get() == this) Current() = nullptr;
}

void BackgroundServiceHandler::StartBackgroundServices() {
    StartRegainingChallengeTickets();
    StartRegainingCareerTickets();
}

void BackgroundServiceHandler::StartRegainingChallengeTickets() { StartRegaining(TicketType::BlueTicket); }
void BackgroundServiceHandler::StartRegainingCareerTickets() { StartRegaining(TicketType::GreenTicket); }

void BackgroundServiceHandler::StartRegaining(TicketType type) {
    // The sequence itself is the truth: a check that died with a deactivated object leaves its
    // flag set but is started again.
    if (IsSequenceRunning(CheckName(type))) return;
    Debug::Log(type == TicketType::BlueTicket ? "Start checking for challenge tickets" : "Start checking for career tickets");
    StartSequence(CheckName(type), CheckForRegainedTickets(type));
}

void BackgroundServiceHandler::StopBackgroundServices() {
    StopSequence(CheckName(TicketType::BlueTicket));
    StopSequence(CheckName(TicketType::GreenTicket));
    // A stopped sequence never reaches the line that clears its flag, so both are cleared by hand.
    isCheckingForRegainedChallengeTickets = false;
    isCheckingForRegainedCareerTickets = false;
}

bool& BackgroundServiceHandler::CheckingFlag(TicketType type) {
    return type == TicketType::BlueTicket ? isCheckingForRegainedChallengeTickets : isCheckingForRegainedCareerTickets;
}

Sequence BackgroundServiceHandler::CheckForRegainedTickets(TicketType type) {
    CheckingFlag(type) = true;
    co_await WaitSeconds(1.0f);
    // The queue is looked up at every test: a ticket use appends to it meanwhile, and a data
    // reset replaces the record that holds it.
    while (!Queue(type).empty()) {
        if (TicketHandler::Instance().ClampPendingReturns()) SaveHandler::Instance().Save();
        if (DeviceClock::Now().ticks > Queue(type).front().ticks) HandBack(type);
        else co_await WaitSeconds(1.0f);
    }
    CheckingFlag(type) = false;
}

BackgroundServiceHandler& EnsureBackgroundServiceHandler() {
    if (BackgroundServiceHandler* live = BackgroundServiceHandler::Instance()) return *live;
    GameObject* object = World::Current().CreateObject("BackgroundServiceHandler");
    return *object->AddComponent<BackgroundServiceHandler>();
}

}  // namespace arc
