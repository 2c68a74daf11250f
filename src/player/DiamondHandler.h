#pragma once
// Diamonds, the paid currency, and the daily reward that pays out diamonds and tickets.
//
// Both read and change the live save record (SaveHandler::Instance().GetSaveData()) on every
// call and keep nothing of it, so a replaced record (data reset, cloud load) is used at once.
#include <optional>
#include <string>

#include "presentation/SubscriptionService.h"

namespace arc {

class DiamondHandler {
public:
    static constexpr const char* EVENT_DIAMONDS = "eventDiamonds";

    // Created on first access; lives for the run. Reset forgets it and its listeners (tests).
    static DiamondHandler& Instance();
    static void Reset();

    int GetNumberOfDiamonds() const;
    // Adds; saves; sends EVENT_DIAMONDS.
    void IncreaseDiamonds(int diamondCount);
    // Takes diamondCount away, but never below 0 (callers check the count first); saves; sends
    // EVENT_DIAMONDS.
    void ConsumeDiamonds(int diamondCount);

    SubscriptionService subscriptionService;

private:
    DiamondHandler() = default;
};

// One daily reward as it was granted: the cycle step, and the item and amount the popup shows
// and reports to analytics (currency type soft, transaction context TRANSACTION_CONTEXT).
struct DailyRewardGrant {
    int step = 0;
    std::string itemId;  // "diamond", "blueTicket", "greenTicket" or "doubleTicket"
    int amount = 0;
};

// The daily reward: one reward per calendar day from a five-step cycle. The step is the number of
// rewards collected so far modulo 5, so a missed day neither resets nor advances the cycle.
// rewardGivenDates holds one day key per reward given.
class DailyReward {
public:
    static constexpr int CYCLE_LENGTH = 5;
    static constexpr const char* TRANSACTION_CONTEXT = "dailyReward";
    // rewardGivenDates keeps at most this many days (a multiple of the cycle).
    static constexpr size_t MAX_DATES_KEPT = 50;

    // Whether today's day key (device clock) is later than every day in rewardGivenDates: the
    // main menu opens the daily reward popup only then.
    static bool IsDueToday();
    // The step the next reward pays.
    static int NextStep();
    // What a step pays: 5 diamonds, 1 blue ticket, 1 green ticket, 10 diamonds, 1 blue and 1
    // green ticket (tickets to the bought stock).
    static DailyRewardGrant RewardOfStep(int step);
    // Pays the next step, appends today's day key and saves. Nothing when today's reward was
    // already given: a second popup on the same day pays nothing.
    static std::optional<DailyRewardGrant> GrantTodaysReward();
};

}  // namespace arc
