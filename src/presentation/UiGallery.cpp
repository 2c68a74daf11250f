/*
 * Looks up scene objects by name whenever an effect or popup is asked for, so no pointers to them
 * are kept between calls. Start sets the opening state, and the button handlers change it from
 * there. Both popup handlers create their popup through one shared helper and then fill in its
 * controller. Only the music step and the pulse flag are remembered between presses. A missing
 * audio handler, object or component makes the step that needs it drop out.
 */
#include "presentation/UiGallery.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "presentation/AudioHandler.h"
#include "presentation/ButtonHelper.h"
#include "presentation/Language.h"
#include "presentation/PopupMessageController.h"
#include "presentation/PopupRewardController.h"
#include "presentation/PulsingAlpha.h"
#include "presentation/PulsingSize.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
constexpr int RACE_MUSIC_START_SAMPLE = 1323000;
constexpr int RESULT_MUSIC_START_SAMPLE = 1338000;
constexpr float RED_BEEP_PITCH = 0.56f;

AudioHandler* Audio() { return AudioHandler::Instance(); }
}  // namespace

// A missing object and an object without a T end the same way: one logged error and null, so
// callers only test the result.
template <class T>
T* UiGallery::Find(const char* objectName) const {
    GameObject* object = World::Current().Find(objectName);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) Debug::LogError(std::string("layout test: no '") + objectName + "' with the expected component");
    return component;
}

void UiGallery::Start() {
    if (auto* icon = Find<PulsingAlpha>("FadeIcon")) icon->StartPulse(1.0f, 0.25f, 1.0f, 0.75f, true);
    if (auto* label = Find<PulsingAlpha>("FadeLabel")) label->StartPulse(1.0f, 0.5f, 1.0f, 1.0f, false);
    if (auto* button = Find<PulsingSize>("PulseButton")) button->StartPulse();
    if (auto* helper = Find<ButtonHelper>("DisabledButton")) helper->DisableButton();
    if (AudioHandler* audio = Audio()) audio->PlayMenuMusic();
}

// Returns null when the canvas is missing or the template is empty; the handlers then stop without
// filling anything in.
GameObject* UiGallery::Popup(const Template& popupTemplate) const {
    GameObject* canvas = World::Current().Find("Canvas");
    if (!canvas || !popupTemplate) return nullptr;
    GameObject* popup = World::Current().Instantiate(popupTemplate, canvas);
    UiUtil::RectTransformToFullscreen(*popup);
    return popup;
}

void UiGallery::OnMessageButtonPressed() {
    if (AudioHandler* audio = Audio()) audio->PlayPopupMessage();
    GameObject* popup = Popup(messagePopupTemplate);
    auto* controller = popup ? popup->GetComponent<PopupMessageController>() : nullptr;
    if (!controller) return;
    const Language& language = Language::Instance();
    controller->SetHeadlineAndMessage(language.GetPhrase("WELCOME_HEADLINE"), language.GetPhrase("WELCOME_TEXT_1"));
}

void UiGallery::OnRewardButtonPressed() {
    GameObject* popup = Popup(rewardPopupTemplate);
    auto* controller = popup ? popup->GetComponent<PopupRewardController>() : nullptr;
    if (controller)
        controller->SetRewardInfo("diamond-icon", "50", Language::Instance().GetPhrase("REWARD_TUTORIAL_COMPLETE"));
}

void UiGallery::OnMusicButtonPressed() {
    AudioHandler* audio = Audio();
    // Leaving before the step advances keeps the cycle where it was while there is no audio
    // handler.
    if (!audio) return;
    audio->PlayCommonButtonClick();
    // The step moves on before the switch, so the first press goes from 0 to 1 and starts the race
    // music; 3 + 1 wraps to 0, the menu music.
    musicStep = (musicStep + 1) % 4;
    // Every step first asks the current music to fade out; for step 3 this is all that happens,
    // which gives the silence.
    audio->StopMusicAndFadeOut(0.2f);
    switch (musicStep) {
        case 1: audio->PlayMusic(AudioHandler::MusicClip::RaceMusic, raceMusic, 1.0f, RACE_MUSIC_START_SAMPLE); break;
        case 2: audio->PlayMusic(AudioHandler::MusicClip::ResultMusic, resultMusic, 0.3f, RESULT_MUSIC_START_SAMPLE); break;
        case 3: break;
        default: audio->PlayMenuMusic(); break;
    }
}

void UiGallery::OnToggleButtonPressed() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
    auto* helper = Find<ButtonHelper>("DisabledButton");
    auto* button = helper ? helper->GetComponent<Button>() : nullptr;
    if (!button) return;
    // The button's own state decides, with no separate flag here, so the toggle stays right even
    // if something else enabled or disabled the button.
    if (button->interactable) {
        helper->DisableButton();
    } else {
        helper->EnableButton();
    }
}

void UiGallery::OnBeepButtonPressed() {
    if (AudioHandler* audio = Audio()) audio->PlaySoundEffect(beepSound, RED_BEEP_PITCH);
}

void UiGallery::OnPulseButtonPressed() {
    if (AudioHandler* audio = Audio()) audio->PlayConfirmButtonClick();
    auto* pulse = Find<PulsingSize>("PulseButton");
    if (!pulse) return;
    // Flipped only once the object is found, so a failed lookup leaves the flag as it was. It
    // begins as true because Start has already started this pulse.
    pulsing = !pulsing;
    if (pulsing) {
        pulse->StartPulse();
    } else {
        pulse->StopPulse();
    }
}

}  // namespace arc
