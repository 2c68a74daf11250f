/*
 * Keeps one Text in step with the rewarded-ad handler: Start subscribes and draws once, and later
 * redraws come through the handler's event.
 */
#include "player/AdAmountUpdater.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/Language.h"

namespace arc {

std::string AdAmountUpdater::QuotaText(RewardedAdHandler::RewardType type) {
    const std::string limit = std::to_string(RewardedAdHandler::GetDailyLimit(type));
    const std::string watched = std::to_string(RewardedAdHandler::Instance().GetNumberOfRewards(type));
    return Language::Instance().GetPhrase("AD_QUOTA_TEXT", limit) + " (" + watched + "/" + limit + ")";
}

void AdAmountUpdater::Start() {
    RewardedAdHandler::Instance().subscriptionService.Subscribe(*this);
    subscribed = true;
    Refresh();
}

void AdAmountUpdater::OnDestroy() {
    // The flag is false if the object is destroyed before Start has run, and then there is nothing
    // to undo.
    if (subscribed) RewardedAdHandler::Instance().subscriptionService.Unsubscribe(*this);
}

void AdAmountUpdater::SubscriptionEventHappened(const std::string& eventIdentifier) {
    // The event does not say which reward type was watched, so labels of both types redraw.
    if (eventIdentifier == RewardedAdHandler::EVENT_REWARDED_AD) Refresh();
}

void AdAmountUpdater::Refresh() {
    if (auto* label = GetComponent<Text>()) label->text = QuotaText(static_cast<RewardedAdHandler::RewardType>(rewardType));
}

}  // namespace arc
