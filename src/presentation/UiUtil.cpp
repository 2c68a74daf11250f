#include "presentation/UiUtil.h"

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arc {

namespace {
// A button of the question in another look: its image tinted and its label's outline.
void Restyle(GameObject* button, const char* sprite, Color tint, Color outline) {
    if (!button) return;
    if (Image* image = button->GetComponent<Image>()) {
        image->sprite = Resources::GetSprite(sprite);
        image->color = tint;
    }
    if (GameObject* label = button->ChildCount() > 0 ? button->Child(0) : nullptr)
        if (Text* text = label->GetComponent<Text>()) text->outlineColor = outline;
}
}  // namespace

void UiUtil::RectTransformToFullscreen(GameObject& uiObject) {
    RectTransform* rect = uiObject.rectTransform();
    if (!rect) return;
    rect->anchoredPosition = {0.5f, 0.5f};
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

void UiUtil::MarkYesAsDestructive(GameObject& questionPopup) {
    // The buttons' row is the panel's (child 0) third child: yes first, then no.
    GameObject* panel = questionPopup.ChildCount() > 0 ? questionPopup.Child(0) : nullptr;
    GameObject* row = panel && panel->ChildCount() > 2 ? panel->Child(2) : nullptr;
    if (!row || row->ChildCount() < 2) return;
    Restyle(row->Child(0), "ui/button-grey", Color{0.92f, 0.33f, 0.29f}, Color{0.45f, 0.1f, 0.08f});
    Restyle(row->Child(1), "ui/button-blue", Color::White(), Color{0.1f, 0.24f, 0.5f});
}

}  // namespace arc
