/*
 * Switches a button and the images and labels under it between two looks; both public calls go
 * through SetLook and differ only in the flag and the opacity.
 */
#include "presentation/ButtonHelper.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arc {

void ButtonHelper::EnableButton() { SetLook(true, 1.0f); }

void ButtonHelper::DisableButton() { SetLook(false, DISABLED_ALPHA); }

void ButtonHelper::SetLook(bool interactable, float alpha) {
    if (Selectable* button = GetComponent<Selectable>()) {
        button->interactable = interactable;
    } else {
        // A missing button is only logged; the images and labels below still get their colours.
        Debug::LogError("ButtonHelper on '" + gameObject().Name() + "' has no button");
    }
    const Color look = Color::White().WithAlpha(alpha);
    // Hidden parts too, so that an icon shown later has the right look.
    std::vector<Image*> images;
    gameObject().GetComponentsInChildren<Image>(images, true);
    // The search also returns an image on this object itself, so it is skipped here.
    for (Image* image : images)
        if (&image->gameObject() != &gameObject()) image->color = look;
    std::vector<Text*> labels;
    gameObject().GetComponentsInChildren<Text>(labels, true);
    for (Text* label : labels) label->color = look;
}

}  // namespace arc
