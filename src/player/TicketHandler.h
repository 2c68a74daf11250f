#pragma once
// The ticket rules: blue (challenge) tickets pay for challenge races, green (career) tickets for
// championship heats. Each colour has free tickets, which come back by themselves some time after
// they are used, and bought ones, which never come back; a use always takes a free one first.
//
// Every count, return time and per-day count lives in the live save record
// (SaveHandler::Instance().GetSaveData()); the handler keeps none of them and reads the record
// anew on every call, so a record that was replaced (data reset, cloud load) is the one it uses
// from then on. Every change is saved at once and announced through subscriptionService with the
// colour's event. Times come from DeviceClock (local date and time).
//
// Returns are handed back by BackgroundServiceHandler's once-a-second checks; the handler starts
// the check of a colour whenever it queues a return, and on creation for returns already queued.
#include <deque>

#include "platform/nrbf/DateTime.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class SaveData;

class TicketHandler {
public:
    enum class TicketType { BlueTicket = 0, GreenTicket = 1 };

    // At most this many blue returns are pending; green free tickets plus pending green returns
    // are refilled to this many.
    static constexpr int MAX_FREE_TICKETS_AT_A_TIME = 5;
    static constexpr int REGAIN_TIME_CHALLENGE_TICKET = 600;   // seconds between blue returns
    static constexpr int REGAIN_TIME_CAREER_TICKET = 14400;    // seconds between green returns
    // Blue returns per calendar day; later ones move to the next day (from 00:10).
    static constexpr int MAX_FREE_CHALLENGE_TICKETS_PER_DAY = 8;
    // Green has no check of its own: four-hour spacing allows at most six returns on one day.
    static constexpr int MAX_FREE_CAREER_TICKETS_PER_DAY = 6;
    static constexpr const char* EVENT_TICKET_CHALLENGE = "eventTicketChallenge";
    static constexpr const char* EVENT_TICKET_CAREER = "eventTicketCareer";

    // Created on first access; creation starts the checks of the colours with pending returns
    // (when a BackgroundServiceHandler exists).
    static TicketHandler& Instance();
    // Forgets the handler and its listeners (tests).
    static void Reset();

    int GetNumberOfChallengeTickets() const;  // free + bought
    int GetNumberOfCareerTickets() const;
    bool HasChallengeTickets() const { return GetNumberOfChallengeTickets() > 0; }
    bool HasCareerTickets() const { return GetNumberOfCareerTickets() > 0; }
    int GetNumberOfFreeChallengeTickets() const;
    int GetNumberOfFreeCareerTickets() const;
    int GetNumberOfUnfreeChallengeTickets() const;  // bought
    int GetNumberOfUnfreeCareerTickets() const;

    // Adds to the free or the bought stock; saves; sends the colour's event. The store, packs,
    // ads and the daily reward all add bought tickets.
    void IncreaseChallengeTickets(int addedTickets, bool isFree);
    void IncreaseCareerTickets(int addedTickets, bool isFree);

    // Takes one ticket (free first) and, for a free one, schedules its return. With no ticket at
    // all nothing changes and nothing is saved; the event is sent all the same.
    void UseChallengeTicket();
    void UseCareerTicket();

    // Hands back the oldest scheduled return: the free count grows by addedLives, the return
    // leaves the queue and counts for the day it was scheduled for (not the day it is handed
    // back); saves; sends the event. The checks call it with 1.
    void RegainFreeChallengeTicket(int addedLives);
    void RegainFreeCareerTicket(int addedLives);

    // A device clock set back must not hold the returns queued before it for as long as it went
    // back: every pending return later than a queue scheduled at the present time could hold is
    // moved to that latest time (blue: 10 minutes after the one before, or tomorrow's first slot
    // when today's returns are used up; green: 4 hours after the one before). True when something moved; the caller saves. Run
    // before every ticket use and at every test of the checks.
    bool ClampPendingReturns();

    // The live queues of return times, oldest first (read by the checks and the countdowns).
    const std::deque<DateTime>& GetRegainChallengeTicketsTimes() const;
    const std::deque<DateTime>& GetRegainCareerTicketsTimes() const;
    // Free tickets handed back today (by the day their return was scheduled for).
    int GetChallengeTicketRefilledCount() const;
    int GetCareerTicketRefilledCount() const;
    // Today's blue returns: handed back today plus still queued for today. Against the daily limit.
    int GetChallengeTicketRegainCount() const;

    SubscriptionService subscriptionService;

private:
    TicketHandler() = default;
    static SaveData& Data();
    // The return time of a free blue ticket used now, or false when 5 returns are pending.
    bool NextChallengeReturn(DateTime& at) const;
    void Changed(const char* event);
};

}  // namespace arc
