#pragma once
// Rewarded videos for free tickets: 2 blue tickets per video, at most 3 such videos a day, or 1
// green ticket per video, at most 2 a day.
//
//   RewardedAdHandler& ads = RewardedAdHandler::Instance();
//   if (ads.IsRewardedVideoReady(RewardedAdHandler::RewardType::BlueTicket)) {
//       ads.subscriptionService.Subscribe(*this);   // to hear how the video ended
//       ads.ShowRewardedVideo(RewardedAdHandler::RewardType::BlueTicket);
//   }
//
// The handler talks to RewardedAds::Instance(). It is made on first access (the title screen
// asks early so that videos load while the player is in the menus) and then initializes the
// service with googleStoreId (the setting "rewardedAdGameId"), test mode off, and starts both
// placements loading. Outcomes: a finished video grants its tickets to the bought stock
// (TicketHandler), counts for today, reports the item to analytics, saves and sends
// EVENT_REWARDED_AD; a skipped one sends EVENT_REWARD_SKIPPED and a failed one
// EVENT_REWARD_FAILED, both granting and counting nothing.
//
// Daily counts live in the save record (rewardedAdsBlueTicketPerDay,
// rewardedAdsGreenTicketPerDay), keyed by the device's local date (DeviceClock) at the moment
// the reward is granted: a video finished just after midnight counts for the new day. Past days
// are never removed.
#include <memory>
#include <string>

#include "platform/services/RewardedAds.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class DayCountMap;

class RewardedAdHandler {
public:
    enum class RewardType { BlueTicket = 0, GreenTicket = 1 };

    static constexpr const char* GAME_ID_SETTING = "rewardedAdGameId";
    static constexpr const char* blueTicketAdId = "BlueTicketReward";
    static constexpr const char* greenTicketAdId = "GreenTicketReward";
    static constexpr const char* EVENT_REWARDED_AD = "eventRewardedAd";
    static constexpr const char* EVENT_REWARD_FAILED = "eventRewardFailed";
    static constexpr const char* EVENT_REWARD_SKIPPED = "eventRewardSkipped";
    static constexpr const char* TRANSACTION_CONTEXT = "adReward";

    static RewardedAdHandler& Instance();
    // Forgets the handler and its listeners (tests); outcomes still on their way are dropped.
    static void Reset();
    // googleStoreId: the ad service's game identifier for the app, from the settings.
    static std::string GoogleStoreId();

    // Per type: placement, tickets per video, videos per day. Any other value: "", 1, 1.
    static std::string GetPlacementId(RewardType rewardType);
    static int GetRewardAmount(RewardType rewardType);
    static int GetDailyLimit(RewardType rewardType);

    // Videos rewarded today for the type (0 for any other type).
    int GetNumberOfRewards(RewardType rewardType) const;
    // Below today's limit and the service has the type's placement ready.
    bool IsRewardedVideoReady(RewardType rewardType) const;
    // Asks the service to show the type's placement; the outcome comes as an event.
    void ShowRewardedVideo(RewardType rewardType);

    // Grant the tickets (bought stock), count the video for today, save, send EVENT_REWARDED_AD.
    void RewardBlueTickets(int amountOfTickets);
    void RewardGreenTickets(int amountOfTickets);

    SubscriptionService subscriptionService;

private:
    RewardedAdHandler() = default;
    void OnAdFinished(const std::string& placement, RewardedAds::ShowResult result);
    static DayCountMap* PerDay(RewardType rewardType);
    void CountTodaysReward(DayCountMap& perDay, const char* itemId, int amountOfTickets);
};

}  // namespace arc
