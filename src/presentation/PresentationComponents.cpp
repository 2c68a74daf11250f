#include "presentation/PresentationComponents.h"

#include "platform/ComponentRegistry.h"
#include "presentation/AnimatedSprite.h"
#include "presentation/AudioHandler.h"
#include "presentation/AutoTranslator.h"
#include "presentation/BackLightController.h"
#include "presentation/ButtonHelper.h"
#include "presentation/LanguageClicker.h"
#include "presentation/LoadingIconController.h"
#include "presentation/OnScreenKeyboard.h"
#include "presentation/PopupMessageController.h"
#include "presentation/PopupRewardController.h"
#include "presentation/PulsingAlpha.h"
#include "presentation/PulsingSize.h"
#include "presentation/SparkleController.h"
#include "presentation/SpriteMover.h"
#include "presentation/UiGallery.h"
#include "presentation/UrlClicker.h"

namespace arc {

namespace {
// The fields are the handler's sounds and music, the operations its parameterless controls. Each
// operation is bound by member pointer, so a button can name one without code of its own.
void RegisterAudioHandler(ComponentRegistry& registry) {
    registry.Register<AudioHandler>("AudioHandler")
        .Field("commonButtonClick", &AudioHandler::commonButtonClick)
        .Field("backButtonClick", &AudioHandler::backButtonClick)
        .Field("confirmButtonClick", &AudioHandler::confirmButtonClick)
        .Field("popupMessage", &AudioHandler::popupMessage)
        .Field("pageSwoosh", &AudioHandler::pageSwoosh)
        .Field("menuMusic", &AudioHandler::menuMusic)
        .Field("rewardJingle", &AudioHandler::rewardJingle)
        .Operation("PlayCommonButtonClick", &AudioHandler::PlayCommonButtonClick)
        .Operation("PlayBackButtonClick", &AudioHandler::PlayBackButtonClick)
        .Operation("PlayConfirmButtonClick", &AudioHandler::PlayConfirmButtonClick)
        .Operation("PlayPopupMessage", &AudioHandler::PlayPopupMessage)
        .Operation("PlayPageSwoosh", &AudioHandler::PlayPageSwoosh)
        .Operation("PlayRewardJingle", &AudioHandler::PlayRewardJingle)
        .Operation("PlayMenuMusic", &AudioHandler::PlayMenuMusic)
        .Operation("StopMusic", &AudioHandler::StopMusic)
        .Operation("Mute", &AudioHandler::Mute)
        .Operation("Unmute", &AudioHandler::Unmute);
}

void RegisterPopups(ComponentRegistry& registry) {
    registry.Register<PopupMessageController>("PopupMessageController")
        .NeedsRect()
        .Operation("OnOkButtonClicked", &PopupMessageController::OnOkButtonClicked);
    registry.Register<PopupRewardController>("PopupRewardController")
        .NeedsRect()
        .Operation("OnOkButtonClicked", &PopupRewardController::OnOkButtonClicked);
    registry.Register<ButtonHelper>("ButtonHelper")
        .Operation("EnableButton", &ButtonHelper::EnableButton)
        .Operation("DisableButton", &ButtonHelper::DisableButton);
    registry.Register<OnScreenKeyboard>("OnScreenKeyboard").NeedsRect();
    registry.Register<UrlClicker>("UrlClicker").Field("url", &UrlClicker::url).Operation("OpenUrl", &UrlClicker::OpenUrl);
}

// Both types expose the limits and speed of their pulse as fields, but only PulsingSize can be
// started by name.
void RegisterPulses(ComponentRegistry& registry) {
    // StartPulse is left out: it takes five arguments, which also overwrite all five of these
    // fields. Values set here therefore matter to a StopPulse called before any StartPulse, which
    // shows originalAlpha on the graphic that alphaForImage selects.
    registry.Register<PulsingAlpha>("PulsingAlpha")
        .Field("originalAlpha", &PulsingAlpha::originalAlpha)
        .Field("maxAlpha", &PulsingAlpha::maxAlpha)
        .Field("minAlpha", &PulsingAlpha::minAlpha)
        .Field("deltaAlphaPerTime", &PulsingAlpha::deltaAlphaPerTime)
        .Field("alphaForImage", &PulsingAlpha::alphaForImage)
        .Operation("StopPulse", &PulsingAlpha::StopPulse);
    // StartPulse is overloaded, so the cast is needed to pick the version without arguments. That
    // version pulses with the field values registered here, whereas the four-argument one replaces
    // them first.
    registry.Register<PulsingSize>("PulsingSize")
        .Field("originalScale", &PulsingSize::originalScale)
        .Field("maxScale", &PulsingSize::maxScale)
        .Field("minScale", &PulsingSize::minScale)
        .Field("deltaScalePerTime", &PulsingSize::deltaScalePerTime)
        .Operation("StartPulse", static_cast<void (PulsingSize::*)()>(&PulsingSize::StartPulse))
        .Operation("StopPulse", &PulsingSize::StopPulse);
}

// These types are mostly driven by their fields. Of the five, only the loading icon has
// operations.
void RegisterEffects(ComponentRegistry& registry) {
    registry.Register<AnimatedSprite>("AnimatedSprite")
        .Field("sprites", &AnimatedSprite::sprites)
        .Field("initDelay", &AnimatedSprite::initDelay)
        .Field("animationLength", &AnimatedSprite::animationLength);
    // The fields are bound to public members, so a member that is renamed or made private must be
    // changed here too, or this no longer compiles.
    registry.Register<SparkleController>("SparkleController")
        .Field("deltaAlphaPerTime", &SparkleController::deltaAlphaPerTime)
        .Field("sparkleTime", &SparkleController::sparkleTime)
        .Field("notSparkleTime", &SparkleController::notSparkleTime)
        .Field("maxStartDelay", &SparkleController::maxStartDelay);
    // The limits are four separate numbers, two for each axis, and not a rectangle.
    registry.Register<SpriteMover>("SpriteMover")
        .Field("minX", &SpriteMover::minX)
        .Field("minY", &SpriteMover::minY)
        .Field("maxX", &SpriteMover::maxX)
        .Field("maxY", &SpriteMover::maxY)
        .Field("moveDirection", &SpriteMover::moveDirection)
        .Field("speed", &SpriteMover::speed);
    registry.Register<BackLightController>("BackLightController").NeedsRect().Field("hue", &BackLightController::hue);
    // Has no fields, since the angle per frame is a constant. The component starts spinning by
    // itself, so StartSpinning is needed only to resume after StopSpinning.
    registry.Register<LoadingIconController>("LoadingIconController")
        .Operation("StartSpinning", &LoadingIconController::StartSpinning)
        .Operation("StopSpinning", &LoadingIconController::StopSpinning);
}

// The templates and sounds are fields, so the gallery's content can be changed without touching
// its code. Each operation is the handler of one button.
void RegisterGallery(ComponentRegistry& registry) {
    registry.Register<UiGallery>("UiGallery")
        .Field("messagePopupTemplate", &UiGallery::messagePopupTemplate)
        .Field("rewardPopupTemplate", &UiGallery::rewardPopupTemplate)
        .Field("raceMusic", &UiGallery::raceMusic)
        .Field("resultMusic", &UiGallery::resultMusic)
        .Field("beepSound", &UiGallery::beepSound)
        .Operation("OnMessageButtonPressed", &UiGallery::OnMessageButtonPressed)
        .Operation("OnRewardButtonPressed", &UiGallery::OnRewardButtonPressed)
        .Operation("OnMusicButtonPressed", &UiGallery::OnMusicButtonPressed)
        .Operation("OnToggleButtonPressed", &UiGallery::OnToggleButtonPressed)
        .Operation("OnBeepButtonPressed", &UiGallery::OnBeepButtonPressed)
        .Operation("OnPulseButtonPressed", &UiGallery::OnPulseButtonPressed);
}
}  // namespace

void RegisterPresentationComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("AutoTranslator")) return;  // registering again would orphan the built components' types
    registry.Register<AutoTranslator>("AutoTranslator")
        .Field("phraseId", &AutoTranslator::phraseId)
        .Field("param1", &AutoTranslator::param1)
        .Field("param2", &AutoTranslator::param2)
        .Operation("ForceUpdate", &AutoTranslator::ForceUpdate);
    registry.Register<LanguageClicker>("LanguageClicker").Field("languageId", &LanguageClicker::languageId);
    RegisterAudioHandler(registry);
    RegisterPopups(registry);
    RegisterPulses(registry);
    RegisterEffects(registry);
    RegisterGallery(registry);
}

}  // namespace arc
