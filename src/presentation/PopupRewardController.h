#pragma once
// The reward popup: an item picture, the amount and a description, with an OK button, over a
// dimmed screen.
//
//   popup->GetComponent<PopupRewardController>()->SetRewardInfo(
//       "diamond-icon", "50", Language::Instance().GetPhrase("REWARD_TUTORIAL_COMPLETE"));
//
// The popup's object structure (templates/PopupReward): its first child is the panel; the item
// image is the first child of the first child of the panel's second child, the amount label the
// first label under the panel's second child, the description label the first label under its
// third child. Before its first frame the popup stretches over its parent and plays the reward
// jingle. OnOkButtonClicked plays the common click, tells the subscribers of Events()
// EVENT_POPUP_CLOSED and destroys the popup.
#include <string>

#include "platform/Component.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class PopupRewardController : public Component {
public:
    // itemImageUrl names an image resource ("diamond-icon", "blue-ticket", "green-ticket");
    // the texts are shown as given.
    void SetRewardInfo(const std::string& itemImageUrl, const std::string& itemAmount, const std::string& rewardDescription);
    void OnOkButtonClicked();
    SubscriptionService& Events() { return popupEvents; }

protected:
    void Start() override;

private:
    GameObject* PanelChild(size_t index) const;
    SubscriptionService popupEvents;
};

}  // namespace arc
