/*
 * Fills in the reward popup's picture, amount and description, and plays the jingle when it
 * starts. The parts are found by their position in the panel: child 1 holds the picture and the
 * amount, child 2 the description. Closing is handed to PopupMessageController, so both popups end
 * in the same way.
 */
#include "presentation/PopupRewardController.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/PopupMessageController.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
// Accepts null, so a missing panel child passes through as a missing label and the caller needs
// just one check.
Text* FirstLabelUnder(const GameObject* object) {
    return object ? object->GetComponentInChildren<Text>(true) : nullptr;
}

// Walks from the row to its first child and on to that one's first child, which carries the
// picture. Null when a level is missing or the last object has no Image.
Image* ItemImage(const GameObject* itemRow) {
    if (!itemRow || itemRow->ChildCount() == 0) return nullptr;
    const GameObject* frame = itemRow->Child(0);
    return frame->ChildCount() > 0 ? frame->Child(0)->GetComponent<Image>() : nullptr;
}
}  // namespace

void PopupRewardController::Start() {
    UiUtil::RectTransformToFullscreen(gameObject());
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayRewardJingle();
}

// Null when the popup has no panel or the panel has too few children. Indices count from 0, so
// index 1 is the panel's second child.
GameObject* PopupRewardController::PanelChild(size_t index) const {
    const GameObject* panel = gameObject().ChildCount() > 0 ? gameObject().Child(0) : nullptr;
    return panel && panel->ChildCount() > index ? panel->Child(index) : nullptr;
}

void PopupRewardController::SetRewardInfo(const std::string& itemImageUrl, const std::string& itemAmount,
                                          const std::string& rewardDescription) {
    Image* item = ItemImage(PanelChild(1));
    Text* amount = FirstLabelUnder(PanelChild(1));
    Text* description = FirstLabelUnder(PanelChild(2));
    // All three parts are checked before the first is written, so an incomplete popup is left
    // unchanged and never shows a new picture beside an old amount.
    if (!item || !amount || !description) {
        Debug::LogError("reward popup '" + gameObject().Name() + "' lacks its item image or labels");
        return;
    }
    item->sprite = Resources::GetSprite(itemImageUrl);
    amount->text = itemAmount;
    description->text = rewardDescription;
}

void PopupRewardController::OnOkButtonClicked() { PopupMessageController::ClosePopup(gameObject(), popupEvents); }

}  // namespace arc
