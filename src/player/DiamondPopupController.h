#pragma once
// The popup for too few diamonds, which the course selector opens when unlocking a course costs
// more diamonds than the player has. Before its first frame it stretches over its parent.
//
//   Yes (OnYesButtonClicked): the common click, EVENT_OPEN_STORE_DIAMOND to the subscribers,
//                             then the popup is destroyed.
//   No  (OnNoButtonClicked):  the back click, EVENT_POPUP_CLOSED, then the popup is destroyed.
//
// The opener subscribes to subscriptionService right after making the popup; the service lives
// and dies with the popup.
#include "platform/Component.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class DiamondPopupController : public Component {
public:
    void OnYesButtonClicked();
    void OnNoButtonClicked();

    SubscriptionService subscriptionService;

protected:
    void Start() override;
};

}  // namespace arc
