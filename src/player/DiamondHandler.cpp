/*
 * Changes the diamond count and pays the daily reward, both directly in the live save record. A
 * change of the count is stored and saved before its event goes out, so a listener that reads the
 * count gets the new one. DailyReward takes both the due check and the cycle step from the same
 * list of day keys.
 */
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
    return std::find(given.begin(), given.end(), DeviceClock::Today()) == given.end();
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
    const DailyRewardGrant grant = RewardOfStep(NextStep());
    if (grant.itemId == "diamond") DiamondHandler::Instance().IncreaseDiamonds(grant.amount);
    // A doubleTicket matches this test and the next, so it pays one ticket of each colour.
    if (grant.itemId == "blueTicket" || grant.itemId == "doubleTicket")
        TicketHandler::Instance().IncreaseChallengeTickets(1, false);
    if (grant.itemId == "greenTicket" || grant.itemId == "doubleTicket")
        TicketHandler::Instance().IncreaseCareerTickets(1, false);
    // This key blocks a second grant today and advances the cycle. The save inside
    // IncreaseDiamonds ran before the key was in the list, so another one follows.
    Data().rewardGivenDates.push_back(DeviceClock::Today());
    SaveHandler::Instance().Save();
    return grant;
}

}  // namespace arc
