/*
 * Fills in the message popup's two labels and closes it on OK. The labels are found by position
 * under the popup's first child at each call, so nothing is cached and the template's child order
 * must hold. Closing is a static function that the reward popup uses as well.
 */
#include "presentation/PopupMessageController.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
// Label `index` of the panel (the popup's first child), or null with an error in the log.
Text* PanelLabel(const GameObject& popup, size_t index) {
    // Each step down is checked, so a popup without children, a short panel or a child without a
    // Text all end in the same logged error.
    const GameObject* panel = popup.ChildCount() > 0 ? popup.Child(0) : nullptr;
    Text* label = panel && panel->ChildCount() > index ? panel->Child(index)->GetComponent<Text>() : nullptr;
    if (!label) Debug::LogError("message popup '" + popup.Name() + "' has no label " + std::to_string(index));
    return label;
}
}  // namespace

void PopupMessageController::Start() { UiUtil::RectTransformToFullscreen(gameObject()); }

void PopupMessageController::SetHeadlineAndMessage(const std::string& headline, const std::string& message) {
    // The labels are set independently: if one is missing, the other still gets its text.
    if (Text* label = PanelLabel(gameObject(), 0)) label->text = headline;
    if (Text* label = PanelLabel(gameObject(), 1)) label->text = message;
}

void PopupMessageController::OnOkButtonClicked() { ClosePopup(gameObject(), popupEvents); }

void PopupMessageController::ClosePopup(GameObject& popup, SubscriptionService& events) {
    // There may be no audio handler, in which case the popup closes silently.
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    // Destroy only marks the popup. It is freed at the world's next clean-up, so the events
    // object, a member of the popup's own component, is still alive for the send below.
    World::Current().Destroy(&popup);
    events.SendSubscriptionEvent(SubscriptionService::EVENT_POPUP_CLOSED);
}

}  // namespace arc
