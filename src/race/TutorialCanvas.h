#pragma once
// The panels the tutorial shows over its race: the text canvas of the guided steps (headline,
// text, the next button with its caption, and the step pointer over the control a step speaks
// of) and the keep-practicing question. Both are made from the templates the tutorial scene
// names (templates/race/TutorialCanvas, templates/race/KeepPracticingPopup) and found by place:
//
//   tutorial canvas      child 0 the panel: its child 0 the headline, child 2 the text;
//                        the first button of the canvas the next button (its label the caption);
//                        child 1 the step pointer
//   keep-practicing      child 0 the panel: its child 0 the headline, child 1 the answers (the
//                        first button under its child 0 is yes, under its child 1 no)
//
// The objects belong to the scene; TutorialCanvas holds a handle and reads as empty once the
// canvas is gone.
#include <functional>
#include <string>
#include <vector>

#include "platform/FieldValue.h"
#include "platform/GameObject.h"

namespace arc {

class Button;
class Text;

class TutorialCanvas {
public:
    // Where the text panel stands: high (under the status panel), lower on the screen, or at the
    // bottom (just over the button panel).
    enum class Place { High, Low, Bottom };
    // Which way the pointer sits from the control: above it pointing down, below it pointing up,
    // or slanting in from the upper right onto its top edge (where the middle above it is taken,
    // as by the car at the start line over the stop button).
    enum class PointerSide { Above, Below, AboveRight };

    // Makes the canvas under `canvas`, filling it.
    void Make(const Template& tutorialCanvasTemplate, GameObject* canvas);
    GameObject* Get() const { return instance.Get(); }
    explicit operator bool() const { return static_cast<bool>(instance); }

    void Show(bool shown);
    bool Shown() const;
    void SetTexts(const std::string& headline, const std::string& text);
    void SetCaption(const std::string& caption);
    // The next button calls only `onNext` from now on (earlier bindings are removed).
    void BindNext(std::function<void()> onNext);
    Button* NextButton() const;
    void PlacePanel(Place place);
    // The pointer over (or under) the middle of the controls (their rectangles taken together),
    // pulsing; no controls hide it.
    void PointAt(const std::vector<GameObject*>& controls, PointerSide side);
    GameObject* Pointer() const;

    // The keep-practicing question under `canvas`, full screen, with its background image off,
    // its headline set and its answers bound.
    static GameObject* MakeKeepPracticingPopup(const Template& popupTemplate, GameObject* canvas,
                                               const std::string& headline, std::function<void()> onYes,
                                               std::function<void()> onNo);

private:
    Text* PanelLabel(size_t index) const;
    Handle<GameObject> instance;
};

}  // namespace arc
