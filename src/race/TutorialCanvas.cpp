#include "race/TutorialCanvas.h"

#include <algorithm>

#include "platform/RectTransform.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/PulsingSize.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
constexpr size_t PANEL = 0;
constexpr size_t POINTER = 1;
constexpr size_t HEADLINE = 0;
constexpr size_t TEXT = 2;
constexpr size_t ANSWERS = 1;
// The panel's top edge below the canvas top: under the status panel, or lower down.
constexpr float HIGH_PANEL_TOP = -270.0f;
constexpr float LOW_PANEL_TOP = -560.0f;
constexpr float BOTTOM_PANEL_TOP = -980.0f;
// The pointer's tip keeps this far from the control's edge.
constexpr float POINTER_GAP = 12.0f;
// The slanted pointer: its tip on the top edge this far across (0 left, 1 right), its tail
// turned this many degrees towards the upper right.
constexpr float SLANTED_TIP_AT = 0.8f;
constexpr float SLANTED_ROTATION = -40.0f;

GameObject* ChildAt(GameObject* o, size_t index) { return o && index < o->ChildCount() ? o->Child(index) : nullptr; }

Button* FirstButton(GameObject* o) { return o ? o->GetComponentInChildren<Button>(true) : nullptr; }

void Bind(Button* button, const GameObject& owner, std::function<void()> fn) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(owner, std::move(fn));
}

Vec2 Corner(GameObject& o, int index) {
    Vec2 corners[4];
    o.rectTransform()->WorldCorners(corners);
    return corners[index];
}
}  // namespace

void TutorialCanvas::Make(const Template& tutorialCanvasTemplate, GameObject* canvas) {
    if (!tutorialCanvasTemplate) return;
    GameObject* made = World::Current().Instantiate(tutorialCanvasTemplate, canvas);
    UiUtil::RectTransformToFullscreen(*made);
    instance = made;
}

void TutorialCanvas::Show(bool shown) {
    if (GameObject* o = instance.Get()) o->SetActive(shown);
}

bool TutorialCanvas::Shown() const {
    const GameObject* o = instance.Get();
    return o && o->ActiveSelf();
}

Text* TutorialCanvas::PanelLabel(size_t index) const {
    GameObject* label = ChildAt(ChildAt(instance.Get(), PANEL), index);
    return label ? label->GetComponent<Text>() : nullptr;
}

void TutorialCanvas::SetTexts(const std::string& headline, const std::string& text) {
    if (Text* label = PanelLabel(HEADLINE)) label->text = headline;
    if (Text* label = PanelLabel(TEXT)) label->text = text;
}

Button* TutorialCanvas::NextButton() const { return FirstButton(instance.Get()); }

void TutorialCanvas::SetCaption(const std::string& caption) {
    Button* next = NextButton();
    if (Text* label = next ? next->gameObject().GetComponentInChildren<Text>(true) : nullptr) label->text = caption;
}

void TutorialCanvas::BindNext(std::function<void()> onNext) {
    if (GameObject* o = instance.Get()) Bind(NextButton(), *o, std::move(onNext));
}

void TutorialCanvas::PlacePanel(Place place) {
    GameObject* panel = ChildAt(instance.Get(), PANEL);
    if (RectTransform* rect = panel ? panel->rectTransform() : nullptr)
        rect->anchoredPosition.y = place == Place::High ? HIGH_PANEL_TOP
                                   : place == Place::Low ? LOW_PANEL_TOP
                                                         : BOTTOM_PANEL_TOP;
}

GameObject* TutorialCanvas::Pointer() const { return ChildAt(instance.Get(), POINTER); }

// The pointer's pivot is its tip (bottom centre of the art, which points down); turned half
// round it points up from below the control.
void TutorialCanvas::PointAt(const std::vector<GameObject*>& controls, PointerSide side) {
    GameObject* pointer = Pointer();
    GameObject* root = instance.Get();
    if (!pointer || !root) return;
    auto* pulse = pointer->GetComponent<PulsingSize>();
    bool any = false;
    Vec2 lowerLeft, upperRight;
    for (GameObject* control : controls) {
        if (!control || !control->rectTransform()) continue;
        const Vec2 a = Corner(*control, 0), b = Corner(*control, 2);
        lowerLeft = any ? Vec2{std::min(lowerLeft.x, a.x), std::min(lowerLeft.y, a.y)} : a;
        upperRight = any ? Vec2{std::max(upperRight.x, b.x), std::max(upperRight.y, b.y)} : b;
        any = true;
    }
    if (!any) {
        if (pulse) pulse->StopPulse();
        pointer->SetActive(false);
        return;
    }
    const bool slanted = side == PointerSide::AboveRight;
    const float x = slanted ? lowerLeft.x + (upperRight.x - lowerLeft.x) * SLANTED_TIP_AT
                            : (lowerLeft.x + upperRight.x) / 2.0f;
    const float y = side == PointerSide::Below ? lowerLeft.y - POINTER_GAP : upperRight.y + POINTER_GAP;
    RectTransform* rect = pointer->rectTransform();
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = Vec2{x, y} - Corner(*root, 0);
    pointer->transform().SetLocalRotation(side == PointerSide::Below ? 180.0f : slanted ? SLANTED_ROTATION : 0.0f);
    pointer->SetActive(true);
    if (pulse) pulse->StartPulse();
}

GameObject* TutorialCanvas::MakeKeepPracticingPopup(const Template& popupTemplate, GameObject* canvas,
                                                    const std::string& headline, std::function<void()> onYes,
                                                    std::function<void()> onNo) {
    if (!popupTemplate) return nullptr;
    GameObject* popup = World::Current().Instantiate(popupTemplate, canvas);
    UiUtil::RectTransformToFullscreen(*popup);
    if (auto* background = popup->GetComponent<Image>()) background->SetEnabled(false);
    GameObject* panel = ChildAt(popup, PANEL);
    if (GameObject* label = ChildAt(panel, HEADLINE))
        if (Text* text = label->GetComponent<Text>()) text->text = headline;
    GameObject* answers = ChildAt(panel, ANSWERS);
    Bind(FirstButton(ChildAt(answers, 0)), *popup, std::move(onYes));
    Bind(FirstButton(ChildAt(answers, 1)), *popup, std::move(onNo));
    return popup;
}

}  // namespace arc
