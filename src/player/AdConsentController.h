#pragma once
// The yes and no buttons of the personalized-ads consent popup.
//
// On the popup's root object. Yes (OnYesButtonClicked): the common click, the answer true
// stored in the save record (hasConsentedToPersonalizedAds) and saved, EVENT_CONSENT_AD_YES to
// the popup's subscribers, the popup destroyed. No: the same with false and
// EVENT_CONSENT_AD_NO. The store subscribes its caller when it opens the popup. The stored
// answer is only kept; the ad service is not told.
#include "platform/Component.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class AdConsentController : public Component {
public:
    static constexpr const char* EVENT_CONSENT_AD_YES = "eventConsentAdYes";
    static constexpr const char* EVENT_CONSENT_AD_NO = "eventConsentAdNo";

    void OnYesButtonClicked() { Answer(true); }
    void OnNoButtonClicked() { Answer(false); }

    SubscriptionService subscriptionService;

private:
    void Answer(bool consented);
};

}  // namespace arc
