#pragma once
// The label under a watch-a-video button that tells how many videos are left today:
// "AD_QUOTA_TEXT" with [0] = the daily limit, then " (watched/limit)", e.g. "Up to 3 videos a
// day (1/3)".
//
// On the object of a Text. Written before the first frame and again whenever RewardedAdHandler
// sends EVENT_REWARDED_AD; subscribed from the first frame until destroyed.
#include <string>

#include "platform/Component.h"
#include "player/RewardedAdHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class AdAmountUpdater : public Component, public ISubscriptionListener {
public:
    int rewardType = 0;  // RewardedAdHandler::RewardType: 0 blue, 1 green

    // The label's text for the type, as of now.
    static std::string QuotaText(RewardedAdHandler::RewardType type);
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    bool subscribed = false;
};

}  // namespace arc
