#pragma once
// The general message popup: a headline, a message and an OK button over a dimmed screen.
//
//   GameObject* popup = world.Instantiate(popupGeneralMessageTemplate, canvas);
//   popup->GetComponent<PopupMessageController>()->SetHeadlineAndMessage(
//       Language::Instance().GetPhrase("AD_ERROR_HEADLINE"), Language::Instance().GetPhrase("AD_ERROR_TEXT"));
//
// The popup's object structure (templates/PopupMessage): its first child is the panel, whose
// first child holds the headline label and whose second child the message label. Before its
// first frame the popup stretches over its parent. OnOkButtonClicked (the OK button's binding)
// plays the common click, tells the subscribers of Events() EVENT_POPUP_CLOSED and destroys
// the popup; screens may also add their own listeners to the OK button.
#include <string>

#include "platform/Component.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class PopupMessageController : public Component {
public:
    // Both texts are shown as given: the caller translates them.
    void SetHeadlineAndMessage(const std::string& headline, const std::string& message);
    void OnOkButtonClicked();
    SubscriptionService& Events() { return popupEvents; }

    // What OK does on both popups: the common click, EVENT_POPUP_CLOSED to the popup's
    // subscribers, and the popup destroyed (freed at the world's next clean-up).
    static void ClosePopup(GameObject& popup, SubscriptionService& events);

protected:
    void Start() override;

private:
    SubscriptionService popupEvents;
};

}  // namespace arc
