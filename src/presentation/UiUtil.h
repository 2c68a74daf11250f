#pragma once
// Small helpers for UI objects that many screens share.
namespace arc {

class GameObject;

class UiUtil {
public:
    // Makes the UI object fill its parent: anchors from (0, 0) to (1, 1), both corner offsets 0
    // (so its anchored position is (0, 0) whatever its pivot). Objects without a rectangle are
    // left alone.
    static void RectTransformToFullscreen(GameObject& uiObject);
    // For a question (templates/QuestionPopup) whose "yes" cannot be undone (delete all data,
    // abandon a championship): "yes" in red and "no" in the calm blue, not the usual green yes.
    static void MarkYesAsDestructive(GameObject& questionPopup);
};

}  // namespace arc
