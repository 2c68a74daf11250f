#pragma once
// The watch-a-video button of the store's ticket tabs.
//
// On the object of a Button (with a ButtonHelper for the enabled and disabled looks). While
// shown it asks RewardedAdHandler once a second whether a video of `rewardType` is ready and
// enables or disables itself; hidden, it stops asking. A click (OnRewardedVideoButtonClicked)
// plays the common click, shows the video and waits for its outcome, subscribed to the
// handler's events: a rewarded video opens the reward popup (the ticket picture, the amount and
// "REWARD_VIDEO_AD_TEXT"), a failed one the message popup "AD_ERROR_...", a skipped one
// "AD_CANCELED_..."; then the button unsubscribes. Popups are made from the scene's templates
// and placed under the scene's "Canvas". Clicks while an outcome is awaited are ignored.
//
// While the button is greyed out, the label "VideoWaitText" beside it (under the button's
// parent) says why: today's videos are all watched, or the next one is still on its way.
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "player/RewardedAdHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class AdRewardController : public Component, public ISubscriptionListener {
public:
    static constexpr const char* CHECK_SEQUENCE = "CheckVideoReady";
    static constexpr const char* WAIT_TEXT = "VideoWaitText";

    int rewardType = 0;  // RewardedAdHandler::RewardType: 0 blue, 1 green
    Template rewardPopupTemplate;
    Template messagePopupTemplate;

    void OnRewardedVideoButtonClicked();
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RewardedAdHandler::RewardType Type() const { return static_cast<RewardedAdHandler::RewardType>(rewardType); }
    Sequence CheckVideoReady();
    void ShowReadiness(bool ready);
    void ShowWhyNotReady(bool ready);
    void OpenRewardPopup();
    void OpenMessagePopup(const char* headlineId, const char* messageId);
    GameObject* Popup(const Template& popupTemplate) const;

    bool awaitingOutcome = false;
};

}  // namespace arc
