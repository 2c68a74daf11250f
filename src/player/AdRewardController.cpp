#include "player/AdRewardController.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/ButtonHelper.h"
#include "presentation/Language.h"
#include "presentation/PopupMessageController.h"
#include "presentation/PopupRewardController.h"

namespace arc {

void AdRewardController::OnEnable() { StartSequence(CHECK_SEQUENCE, CheckVideoReady()); }

void AdRewardController::OnDisable() { StopSequence(CHECK_SEQUENCE); }

void AdRewardController::OnDestroy() {
    // Hiding the button does not end the wait for an outcome, so a subscription may still be open
    // here.
    if (awaitingOutcome) RewardedAdHandler::Instance().subscriptionService.Unsubscribe(*this);
}

// The first check comes before the first wait, so a button just shown is right at once; the loop
// has no end of its own and relies on OnDisable to stop it.
Sequence AdRewardController::CheckVideoReady() {
    for (;;) {
        ShowReadiness(RewardedAdHandler::Instance().IsRewardedVideoReady(Type()));
        co_await WaitSeconds(1.0f);
    }
}

void AdRewardController::ShowReadiness(bool ready) {
    if (auto* helper = GetComponent<ButtonHelper>()) {
        if (ready) helper->EnableButton();
        else helper->DisableButton();
    } else if (auto* button = GetComponent<Button>()) {
        button->interactable = ready;
    }
    ShowWhyNotReady(ready);
}

void AdRewardController::ShowWhyNotReady(bool ready) {
    GameObject* offer = gameObject().Parent();
    GameObject* line = offer ? offer->FindInSubtree(WAIT_TEXT) : nullptr;
    if (!line) return;
    // While a video plays it covers the store; the greyed button needs no word then.
    const bool show = !ready && !awaitingOutcome;
    line->SetActive(show);
    if (!show) return;
    const RewardedAdHandler::RewardType type = Type();
    const bool usedUp =
        RewardedAdHandler::Instance().GetNumberOfRewards(type) >= RewardedAdHandler::GetDailyLimit(type);
    if (Text* text = line->GetComponent<Text>())
        text->text = Language::Instance().GetPhrase(usedUp ? "AD_LIMIT_REACHED_TEXT" : "AD_NOT_READY_TEXT");
}

void AdRewardController::OnRewardedVideoButtonClicked() {
    // Keeps a second click from starting another video and subscribing twice.
    if (awaitingOutcome) return;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    RewardedAdHandler& handler = RewardedAdHandler::Instance();
    handler.ShowRewardedVideo(Type());
    handler.subscriptionService.Subscribe(*this);
    awaitingOutcome = true;
    // Until the next check: a video just started is no longer ready.
    ShowReadiness(false);
}

// An event other than the three outcomes returns early and leaves the subscription open, so the
// button goes on waiting.
void AdRewardController::SubscriptionEventHappened(const std::string& eventIdentifier) {
    if (eventIdentifier == RewardedAdHandler::EVENT_REWARDED_AD) OpenRewardPopup();
    else if (eventIdentifier == RewardedAdHandler::EVENT_REWARD_FAILED) OpenMessagePopup("AD_ERROR_HEADLINE", "AD_ERROR_TEXT");
    else if (eventIdentifier == RewardedAdHandler::EVENT_REWARD_SKIPPED)
        OpenMessagePopup("AD_CANCELED_HEADLINE", "AD_CANCELED_TEXT");
    else return;
    RewardedAdHandler::Instance().subscriptionService.Unsubscribe(*this);
    awaitingOutcome = false;
}

void AdRewardController::OpenRewardPopup() {
    const RewardedAdHandler::RewardType type = Type();
    // rewardType is a plain integer from the scene, so the cast can give a value outside the enum;
    // such a type, for example 7, opens no popup, but the wait still ends.
    if (type != RewardedAdHandler::RewardType::BlueTicket && type != RewardedAdHandler::RewardType::GreenTicket) return;
    GameObject* popup = Popup(rewardPopupTemplate);
    auto* controller = popup ? popup->GetComponent<PopupRewardController>() : nullptr;
    if (!controller) return;
    controller->SetRewardInfo(type == RewardedAdHandler::RewardType::BlueTicket ? "blue-ticket" : "green-ticket",
                              std::to_string(RewardedAdHandler::GetRewardAmount(type)),
                              Language::Instance().GetPhrase("REWARD_VIDEO_AD_TEXT"));
}

void AdRewardController::OpenMessagePopup(const char* headlineId, const char* messageId) {
    GameObject* popup = Popup(messagePopupTemplate);
    auto* controller = popup ? popup->GetComponent<PopupMessageController>() : nullptr;
    if (!controller) return;
    Language& language = Language::Instance();
    controller->SetHeadlineAndMessage(language.GetPhrase(headlineId), language.GetPhrase(messageId));
}

// Gives null when the scene has no "Canvas" or the template is unset; both callers then skip the
// popup.
GameObject* AdRewardController::Popup(const Template& popupTemplate) const {
    GameObject* canvas = World::Current().Find("Canvas");
    if (!canvas || !popupTemplate) return nullptr;
    return World::Current().Instantiate(popupTemplate, canvas);
}

}  // namespace arc
