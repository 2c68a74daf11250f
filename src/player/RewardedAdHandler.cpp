#include "player/RewardedAdHandler.h"

#include "platform/Log.h"
#include "platform/services/Analytics.h"
#include "player/DeviceClock.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/GameSettings.h"

namespace arc {

namespace {
using RewardType = RewardedAdHandler::RewardType;

std::shared_ptr<RewardedAdHandler>& Slot() {
    static std::shared_ptr<RewardedAdHandler> instance;
    return instance;
}

// A free function that touches no handler state, so the service can keep calling it after Reset.
void LogNotice(const RewardedAds::Notice& notice) {
    using Kind = RewardedAds::Notice::Kind;
    switch (notice.kind) {
        case Kind::Ready: Debug::Log("Rewarded video ready: " + notice.placement); break;
        case Kind::Started: Debug::Log("Rewarded video started: " + notice.placement); break;
        case Kind::Error: Debug::Log("Rewarded video error (" + notice.placement + "): " + notice.message); break;
    }
}
}  // namespace

RewardedAdHandler& RewardedAdHandler::Instance() {
    if (!Slot()) {
        // The slot is filled before the service is set up, so a call to Instance made during the
        // set-up finds this handler and does not start a second one. After a Reset, the next
        // access runs the whole set-up again.
        Slot().reset(new RewardedAdHandler());
        RewardedAds& ads = RewardedAds::Instance();
        ads.SetNoticeListener(&LogNotice);
        ads.Initialize(GoogleStoreId(), false);
        ads.Load(blueTicketAdId);
        ads.Load(greenTicketAdId);
    }
    return *Slot();
}

void RewardedAdHandler::Reset() { Slot().reset(); }

std::string RewardedAdHandler::GoogleStoreId() { return GameSettings::Get(GAME_ID_SETTING); }

std::string RewardedAdHandler::GetPlacementId(RewardType rewardType) {
    switch (rewardType) {
        case RewardType::BlueTicket: return blueTicketAdId;
        case RewardType::GreenTicket: return greenTicketAdId;
    }
    // Reached only by a value outside the enumerators, as are the final returns of GetDailyLimit
    // and PerDay.
    return "";
}

int RewardedAdHandler::GetRewardAmount(RewardType rewardType) { return rewardType == RewardType::BlueTicket ? 2 : 1; }

int RewardedAdHandler::GetDailyLimit(RewardType rewardType) {
    switch (rewardType) {
        case RewardType::BlueTicket: return 3;
        case RewardType::GreenTicket: return 2;
    }
    return 1;
}

// The pointer leads into the live save record, so a count raised through it is included in the
// next Save. Null for any other type, which GetNumberOfRewards tests for.
DayCountMap* RewardedAdHandler::PerDay(RewardType rewardType) {
    SaveData& data = SaveHandler::Instance().GetSaveData();
    switch (rewardType) {
        case RewardType::BlueTicket: return &data.rewardedAdsBlueTicketPerDay;
        case RewardType::GreenTicket: return &data.rewardedAdsGreenTicketPerDay;
    }
    return nullptr;
}

int RewardedAdHandler::GetNumberOfRewards(RewardType rewardType) const {
    const DayCountMap* perDay = PerDay(rewardType);
    // Find is used for reading so that a mere query adds no entry for today; a day without an
    // entry counts as 0.
    const int32_t* count = perDay ? perDay->Find(DeviceClock::Today()) : nullptr;
    return count ? *count : 0;
}

bool RewardedAdHandler::IsRewardedVideoReady(RewardType rewardType) const {
    // The limit is tested first, and the service is asked only when it passes. With a blue limit
    // of 3, a count of 2 goes on to the service, while 3 answers false at once.
    return GetNumberOfRewards(rewardType) < GetDailyLimit(rewardType) &&
           RewardedAds::Instance().IsReady(GetPlacementId(rewardType));
}

// Does not test the daily limit itself; callers ask IsRewardedVideoReady beforehand.
void RewardedAdHandler::ShowRewardedVideo(RewardType rewardType) {
    // The outcome may come after a test or a data reset replaced this handler; it then belongs
    // to nobody and is dropped.
    std::weak_ptr<RewardedAdHandler> self = Slot();
    RewardedAds::Instance().Show(GetPlacementId(rewardType),
                                 [self](const std::string& placement, RewardedAds::ShowResult result) {
                                     if (auto handler = self.lock()) handler->OnAdFinished(placement, result);
                                 });
}

// Failed and Skipped leave early with their event, so only Finished gets to the tickets. The type
// is recovered from the placement name; a finished video with any other name grants nothing and
// sends no event.
void RewardedAdHandler::OnAdFinished(const std::string& placement, RewardedAds::ShowResult result) {
    Debug::Log("Rewarded video " + placement + ": " + RewardedAds::ResultName(result));
    switch (result) {
        case RewardedAds::ShowResult::Failed: subscriptionService.SendSubscriptionEvent(EVENT_REWARD_FAILED); return;
        case RewardedAds::ShowResult::Skipped: subscriptionService.SendSubscriptionEvent(EVENT_REWARD_SKIPPED); return;
        case RewardedAds::ShowResult::Finished: break;
    }
    if (placement == blueTicketAdId) RewardBlueTickets(GetRewardAmount(RewardType::BlueTicket));
    else if (placement == greenTicketAdId) RewardGreenTickets(GetRewardAmount(RewardType::GreenTicket));
}

void RewardedAdHandler::RewardBlueTickets(int amountOfTickets) {
    SaveHandler::Action action;  // the tickets and the day's ad count reach the file together
    TicketHandler::Instance().IncreaseChallengeTickets(amountOfTickets, false);
    CountTodaysReward(*PerDay(RewardType::BlueTicket), "blueTicket", amountOfTickets);
}

void RewardedAdHandler::RewardGreenTickets(int amountOfTickets) {
    SaveHandler::Action action;
    TicketHandler::Instance().IncreaseCareerTickets(amountOfTickets, false);
    CountTodaysReward(*PerDay(RewardType::GreenTicket), "greenTicket", amountOfTickets);
}

void RewardedAdHandler::CountTodaysReward(DayCountMap& perDay, const char* itemId, int amountOfTickets) {
    Analytics::Instance().ItemAcquired(Analytics::CurrencyType::Soft, TRANSACTION_CONTEXT, amountOfTickets, itemId);
    // Counts videos, not tickets: a blue reward of 2 tickets raises today's count by 1. This must
    // come before Save, or the stored record would lack the video.
    ++perDay[DeviceClock::Today()];
    SaveHandler::Instance().Save();
    // Sent last, so listeners that ask for the count or readiness see the new, already saved
    // state.
    subscriptionService.SendSubscriptionEvent(EVENT_REWARDED_AD);
}

}  // namespace arc
