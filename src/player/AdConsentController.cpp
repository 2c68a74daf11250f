/*
 * Both buttons end in Answer, which handles the choice in a fixed order: store, notify, remove.
 */
#include "player/AdConsentController.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "player/SaveHandler.h"
#include "presentation/AudioHandler.h"

namespace arc {

void AdConsentController::Answer(bool consented) {
    if (gameObject().IsDestroyPending()) return;  // a second tap before the popup is gone
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    SaveHandler& save = SaveHandler::Instance();
    save.GetSaveData().hasConsentedToPersonalizedAds = consented;
    // Saved before the event goes out, so a subscriber that reads the record finds the new answer.
    save.Save();
    subscriptionService.SendSubscriptionEvent(consented ? EVENT_CONSENT_AD_YES : EVENT_CONSENT_AD_NO);
    Debug::Log(consented ? "Subscr sent yes" : "Subscr sent no");
    // Comes last, since the subscription service belongs to this component.
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
