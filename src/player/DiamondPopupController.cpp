/*
 * Turns each button into a click sound, an event for the opener and the end of the popup.
 */
#include "player/DiamondPopupController.h"

#include "platform/World.h"
#include "presentation/AudioHandler.h"
#include "presentation/UiUtil.h"

namespace arc {

void DiamondPopupController::Start() { UiUtil::RectTransformToFullscreen(gameObject()); }

void DiamondPopupController::OnYesButtonClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    // Sent before Destroy, because the service is a member of this component; the opener must get
    // its answer while the popup still exists.
    subscriptionService.SendSubscriptionEvent(SubscriptionService::EVENT_OPEN_STORE_DIAMOND);
    World::Current().Destroy(&gameObject());
}

void DiamondPopupController::OnNoButtonClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    subscriptionService.SendSubscriptionEvent(SubscriptionService::EVENT_POPUP_CLOSED);
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
