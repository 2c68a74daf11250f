#include "player/DiamondHandler.h"

#include <algorithm>
#include <memory>

#include "player/DeviceClock.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"

namespace arc {

namespace {
std::unique_ptr<DiamondHandler>& Slot() {
    static std::unique_ptr<DiamondHandler> instance;
    return instance;
}

SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }
}  // namespace

DiamondHandler& DiamondHandler::Instance() {
    // The private constructor is out of reach of std::make_unique, hence reset with new.
    if (!Slot()) Slot().reset(new DiamondHandler());
    return *Slot();
}

// A reference taken from Instance earlier must not be used after this.
void DiamondHandler::Reset() { Slot().reset(); }

int DiamondHandler::GetNumberOfDiamonds() const { return Data().diamondsCount; }

void DiamondHandler::IncreaseDiamonds(int diamondCount) {
    Data().diamondsCount += diamondCount;
    SaveHandler::Instance().Save();
    subscriptionService.SendSubscriptionEvent(EVENT_DIAMONDS);
}

void DiamondHandler::ConsumeDiamonds(int diamondCount) {
    int32_t& diamonds = Data().diamondsCount;
    // With 8 diamonds, taking 5 leaves 3; with 3 diamonds it leaves 0.
    diamonds = diamonds < diamondCount ? 0 : diamonds - diamondCount;
    SaveHandler::Instance().Save();
    subscriptionService.SendSubscriptionEvent(EVENT_DIAMONDS);
}

bool DailyReward::IsDueToday() {
    const std::vector<int32_t>& given = Data().rewardGivenDates;
    // Only a day after every rewarded one: a clock set back a day at a time pays nothing.
    return given.empty() || DeviceClock::Today() > *std::max_element(given.begin(), given.end());
}

int DailyReward::NextStep() { return static_cast<int>(Data().rewardGivenDates.size() % CYCLE_LENGTH); }

DailyRewardGrant DailyReward::RewardOfStep(int step) {
    // The modulo accepts a running count as well: 8 pays step 3, the 10 diamonds. Remainder 4
    // falls to the default.
    switch (step % CYCLE_LENGTH) {
        case 0: return {0, "diamond", 5};
        case 1: return {1, "blueTicket", 1};
        case 2: return {2, "greenTicket", 1};
        case 3: return {3, "diamond", 10};
        default: return {4, "doubleTicket", 1};
    }
}

std::optional<DailyRewardGrant> DailyReward::GrantTodaysReward() {
    if (!IsDueToday()) return std::nullopt;
    SaveHandler::Action action;  // the reward and its day reach the file together
    const DailyRewardGrant grant = RewardOfStep(NextStep());
    if (grant.itemId == "diamond") DiamondHandler::Instance().IncreaseDiamonds(grant.amount);
    if (grant.itemId == "blueTicket" || grant.itemId == "doubleTicket")
        TicketHandler::Instance().IncreaseChallengeTickets(1, false);
    if (grant.itemId == "greenTicket" || grant.itemId == "doubleTicket")
        TicketHandler::Instance().IncreaseCareerTickets(1, false);
    std::vector<int32_t>& given = Data().rewardGivenDates;
    given.push_back(DeviceClock::Today());
    // Only the latest days are kept, whole cycles dropped from the front so the step stays.
    if (given.size() > MAX_DATES_KEPT) {
        const size_t extra = given.size() - MAX_DATES_KEPT;
        const size_t drop = (extra + CYCLE_LENGTH - 1) / CYCLE_LENGTH * CYCLE_LENGTH;
        given.erase(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    SaveHandler::Instance().Save();
    return grant;
}

}  // namespace arc
