#include "player/TicketHandler.h"

#include <memory>
#include <string>

#include "platform/Log.h"
#include "player/BackgroundServiceHandler.h"
#include "player/DeviceClock.h"
#include "player/SaveHandler.h"

namespace arc {

namespace {
// Holds null until Instance first runs and again after Reset, so the next Instance call builds a
// new handler.
std::unique_ptr<TicketHandler>& Slot() {
    static std::unique_ptr<TicketHandler> instance;
    return instance;
}

// A day without an entry counts as zero.
int TodaysCount(const DayCountMap& perDay) {
    const int32_t* count = perDay.Find(DeviceClock::Today());
    return count ? *count : 0;
}

void StartCheck(TicketHandler::TicketType type) {
    // Before the background service object exists (early start-up, tests without a world) the
    // queue just waits: the title screen starts both checks once loading is done.
    BackgroundServiceHandler* service = BackgroundServiceHandler::Instance();
    if (!service) return;
    if (type == TicketHandler::TicketType::BlueTicket) service->StartRegainingChallengeTickets();
    else service->StartRegainingCareerTickets();
}
}  // namespace

TicketHandler& TicketHandler::Instance() {
    if (!Slot()) {
        // The slot is filled before the checks start, so code they run can call Instance and get
        // this handler instead of creating another one.
        Slot().reset(new TicketHandler());
        const SaveData& data = Data();
        if (!data.regainChallengeTicketsTimes.empty()) StartCheck(TicketType::BlueTicket);
        if (!data.regainCareerTicketsTimes.empty()) StartCheck(TicketType::GreenTicket);
    }
    return *Slot();
}

void TicketHandler::Reset() { Slot().reset(); }

SaveData& TicketHandler::Data() { return SaveHandler::Instance().GetSaveData(); }

int TicketHandler::GetNumberOfChallengeTickets() const {
    return Data().ticketChallengeFreeCount + Data().ticketChallengeCount;
}
int TicketHandler::GetNumberOfCareerTickets() const { return Data().ticketCareerFreeCount + Data().ticketCareerCount; }
int TicketHandler::GetNumberOfFreeChallengeTickets() const { return Data().ticketChallengeFreeCount; }
int TicketHandler::GetNumberOfFreeCareerTickets() const { return Data().ticketCareerFreeCount; }
int TicketHandler::GetNumberOfUnfreeChallengeTickets() const { return Data().ticketChallengeCount; }
int TicketHandler::GetNumberOfUnfreeCareerTickets() const { return Data().ticketCareerCount; }

void TicketHandler::IncreaseChallengeTickets(int addedTickets, bool isFree) {
    (isFree ? Data().ticketChallengeFreeCount : Data().ticketChallengeCount) += addedTickets;
    Changed(EVENT_TICKET_CHALLENGE);
}

void TicketHandler::IncreaseCareerTickets(int addedTickets, bool isFree) {
    (isFree ? Data().ticketCareerFreeCount : Data().ticketCareerCount) += addedTickets;
    Changed(EVENT_TICKET_CAREER);
}

void TicketHandler::UseChallengeTicket() {
    ClampPendingReturns();
    SaveData& data = Data();
    if (data.ticketChallengeFreeCount <= 0) {
        if (data.ticketChallengeCount <= 0) {
            subscriptionService.SendSubscriptionEvent(EVENT_TICKET_CHALLENGE);
            return;
        }
        --data.ticketChallengeCount;
        Changed(EVENT_TICKET_CHALLENGE);
        return;
    }
    --data.ticketChallengeFreeCount;
    DateTime at;
    if (NextChallengeReturn(at)) {
        Debug::Log("Scheduled ticket at: " + DeviceClock::ToText(at));
        data.regainChallengeTicketsTimes.push_back(at);
        StartCheck(TicketType::BlueTicket);
    }
    Changed(EVENT_TICKET_CHALLENGE);
}

bool TicketHandler::NextChallengeReturn(DateTime& at) const {
    const int scheduledToday = GetChallengeTicketRegainCount();
    Debug::Log("Scheduled " + std::to_string(scheduledToday) + " free tickets so far today");
    const std::deque<DateTime>& queue = Data().regainChallengeTicketsTimes;
    // With 5 pending the ticket is not scheduled: it only happens to a record that holds more
    // than 5 free and pending together, and such extra tickets are not given back.
    if (static_cast<int>(queue.size()) >= MAX_FREE_TICKETS_AT_A_TIME) return false;
    const DateTime now = DeviceClock::Now();
    if (scheduledToday < MAX_FREE_CHALLENGE_TICKETS_PER_DAY) {
        at = DeviceClock::AddSeconds(queue.empty() ? now : queue.back(), REGAIN_TIME_CHALLENGE_TICKET);
        return true;
    }
    // Today's returns are used up: queue behind tomorrow's first slot, 00:10. A queued return
    // that is already on tomorrow's day keeps the 10-minute spacing after it.
    const DateTime tomorrow = DeviceClock::AddSeconds(now, 86400);
    if (queue.empty() || DeviceClock::DayKey(queue.back()) != DeviceClock::DayKey(tomorrow))
        at = DeviceClock::AtTimeOfDay(tomorrow, 0, REGAIN_TIME_CHALLENGE_TICKET / 60, 0);
    else
        at = DeviceClock::AddSeconds(queue.back(), REGAIN_TIME_CHALLENGE_TICKET);
    return true;
}

void TicketHandler::UseCareerTicket() {
    ClampPendingReturns();
    SaveData& data = Data();
    if (data.ticketCareerFreeCount > 0) {
        --data.ticketCareerFreeCount;
        std::deque<DateTime>& queue = data.regainCareerTicketsTimes;
        const bool scheduled = data.ticketCareerFreeCount + static_cast<int>(queue.size()) < MAX_FREE_TICKETS_AT_A_TIME;
        while (data.ticketCareerFreeCount + static_cast<int>(queue.size()) < MAX_FREE_TICKETS_AT_A_TIME)
            queue.push_back(
                DeviceClock::AddSeconds(queue.empty() ? DeviceClock::Now() : queue.back(), REGAIN_TIME_CAREER_TICKET));
        if (scheduled) StartCheck(TicketType::GreenTicket);
        SaveHandler::Instance().Save();
    } else if (data.ticketCareerCount > 0) {
        --data.ticketCareerCount;
        SaveHandler::Instance().Save();
    }
    subscriptionService.SendSubscriptionEvent(EVENT_TICKET_CAREER);
}

void TicketHandler::RegainFreeChallengeTicket(int addedLives) {
    SaveData& data = Data();
    data.ticketChallengeFreeCount += addedLives;
    // One entry leaves the queue whatever addedLives is, and its day must be read before pop_front
    // removes it. With an empty queue the tickets are still added, but no day is tallied.
    if (!data.regainChallengeTicketsTimes.empty()) {
        ++data.regainedChallengeTicketsPerDay[DeviceClock::DayKey(data.regainChallengeTicketsTimes.front())];
        data.regainChallengeTicketsTimes.pop_front();
    }
    Debug::Log("Regained challenge ticket after timeout");
    Changed(EVENT_TICKET_CHALLENGE);
}

void TicketHandler::RegainFreeCareerTicket(int addedLives) {
    SaveData& data = Data();
    data.ticketCareerFreeCount += addedLives;
    // Works as for blue, with the green queue and tally. Removing the front entry is also what
    // makes the next return the one the countdowns show.
    if (!data.regainCareerTicketsTimes.empty()) {
        ++data.regainedCareerTicketsPerDay[DeviceClock::DayKey(data.regainCareerTicketsTimes.front())];
        data.regainCareerTicketsTimes.pop_front();
    }
    Debug::Log("Regained career ticket after timeout");
    Changed(EVENT_TICKET_CAREER);
}

const std::deque<DateTime>& TicketHandler::GetRegainChallengeTicketsTimes() const {
    return Data().regainChallengeTicketsTimes;
}
const std::deque<DateTime>& TicketHandler::GetRegainCareerTicketsTimes() const { return Data().regainCareerTicketsTimes; }

int TicketHandler::GetChallengeTicketRefilledCount() const { return TodaysCount(Data().regainedChallengeTicketsPerDay); }
int TicketHandler::GetCareerTicketRefilledCount() const { return TodaysCount(Data().regainedCareerTicketsPerDay); }

// Handing back a return moves it from the queue to the tally of the same day, so the sum does not
// change: 3 returned and 2 queued for today make 5, and so do 4 and 1. Returns queued for tomorrow
// are left out.
int TicketHandler::GetChallengeTicketRegainCount() const {
    const int today = DeviceClock::Today();
    int count = GetChallengeTicketRefilledCount();
    for (const DateTime& at : Data().regainChallengeTicketsTimes)
        if (DeviceClock::DayKey(at) == today) ++count;
    return count;
}

namespace {
// Pulls in every return later than `latest(previous)` allows, the previous one being now for the
// first: what remains is a queue that could have been scheduled at the present time.
template <class Latest>
bool Clamp(std::deque<DateTime>& queue, const DateTime& now, Latest latest) {
    bool changed = false;
    DateTime previous = now;
    for (DateTime& at : queue) {
        const DateTime limit = latest(previous);
        if (at.ticks > limit.ticks) {
            at = limit;
            changed = true;
        }
        previous = at;
    }
    return changed;
}
}  // namespace

bool TicketHandler::ClampPendingReturns() {
    SaveData& data = Data();
    const DateTime now = DeviceClock::Now();
    // A blue return comes 10 minutes after the one before it, or at the first slot of tomorrow
    // once today's returns are used up.
    // The jump to tomorrow is only possible when today's returns are used up, and a queue moved
    // into the future by a clock set back counts for no day of the clock's present.
    const bool todaysUsedUp = GetChallengeTicketRegainCount() >= MAX_FREE_CHALLENGE_TICKETS_PER_DAY;
    const DateTime tomorrowsFirst =
        DeviceClock::AtTimeOfDay(DeviceClock::AddSeconds(now, 86400), 0, REGAIN_TIME_CHALLENGE_TICKET / 60, 0);
    const bool blue = Clamp(data.regainChallengeTicketsTimes, now, [&](const DateTime& previous) {
        const DateTime spaced = DeviceClock::AddSeconds(previous, REGAIN_TIME_CHALLENGE_TICKET);
        return todaysUsedUp && tomorrowsFirst.ticks > spaced.ticks ? tomorrowsFirst : spaced;
    });
    const bool green = Clamp(data.regainCareerTicketsTimes, now, [](const DateTime& previous) {
        return DeviceClock::AddSeconds(previous, REGAIN_TIME_CAREER_TICKET);
    });
    if (blue || green) Debug::Log("Ticket returns after the clock went back: pulled in to the present time");
    return blue || green;
}

// Saves first, so the stored record already holds the change when listeners react to the event.
void TicketHandler::Changed(const char* event) {
    SaveHandler::Instance().Save();
    subscriptionService.SendSubscriptionEvent(event);
}

}  // namespace arc
