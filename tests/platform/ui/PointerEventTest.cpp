#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace arc {
namespace {

using test::UiEngine;

// Writes down every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData&) override {
        // A run of drag events is kept as one entry, so the expected lists do not depend on how
        // many steps a drag takes.
        if (events.empty() || events.back() != "drag") events.push_back("drag");
    }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

Image* AddImage(GameObject* parent, const std::string& name, Rect r) {
    return UiEngine::AddUi(parent, name, r)->AddComponent<Image>();
}

// A button that writes its name into `pressed` when it is pressed.
Button* AddNamedButton(GameObject* parent, const std::string& name, Rect r, std::vector<std::string>& pressed) {
    Button* b = AddImage(parent, name, r)->gameObject().AddComponent<Button>();
    b->onClick.AddListener([&pressed, name] { pressed.push_back(name); });
    return b;
}

// The press is fixed at (150, 150); cases vary the release point, the setUp, which may be null,
// and the clicks expected.
struct ClickCase {
    const char* what;
    Vec2 releaseAt;
    std::function<void(Button&)> setUp;
    int clicks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ClickCase's namespace;
// otherwise failing cases print as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }

class ButtonClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClickTest, AClickFiresOnReleaseOverTheSameInteractableButton) {
    UiEngine t;
    Button* button = AddImage(t.canvas, "Start", {100, 100, 300, 100})->gameObject().AddComponent<Button>();
    AddImage(t.canvas, "Elsewhere", {600, 100, 300, 100});
    Text* label = UiEngine::AddUi(&button->gameObject(), "Label", {0, 0, 300, 100})->AddComponent<Text>();
    label->raycastTarget = true;  // a press on the label counts for the button below
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Runs after the listener was added, as the case that removes all listeners needs one to
    // remove.
    if (GetParam().setUp) GetParam().setUp(*button);
    t.MouseDown({150, 150});
    t.MouseUp(GetParam().releaseAt);
    EXPECT_EQ(clicks, GetParam().clicks);
    EXPECT_FALSE(button->IsPressed());
}

// The button covers x 100..400, y 100..200. A release at (380, 180) is 230 units to the right of
// the press but still inside, so it clicks; (700, 150) lies on Elsewhere, which covers x 600..900.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickTest,
    ::testing::Values(
        ClickCase{"released over it", {380, 180}, nullptr, 1},
        ClickCase{"released over another element", {700, 150}, nullptr, 0},
        ClickCase{"released over nothing", {700, 900}, nullptr, 0},
        ClickCase{"not interactable", {150, 150}, [](Button& b) { b.interactable = false; }, 0},
        ClickCase{"in a group that is not interactable", {150, 150},
                  [](Button& b) { b.gameObject().AddComponent<CanvasGroup>()->interactable = false; }, 0},
        ClickCase{"listeners removed", {150, 150}, [](Button& b) { b.onClick.RemoveAllListeners(); }, 0}));

TEST(ButtonTest, APressedButtonLooksPressedAndADisabledOneGrey) {
    UiEngine t;
    Image* image = AddImage(t.canvas, "Start", {100, 100, 300, 100});
    Button* button = image->gameObject().AddComponent<Button>();
    t.MouseDown({150, 150});
    EXPECT_EQ(image->Tint(), button->pressedColor);
    EXPECT_FLOAT_EQ(button->VisualScale(), 0.96f);
    t.MouseUp({150, 150});
    EXPECT_EQ(image->Tint(), Color::White());
    button->interactable = false;
    t.Frame();
    EXPECT_EQ(image->Tint(), (Color{0.78f, 0.78f, 0.78f, 0.5f}));
}

TEST(ButtonTest, AListenerWhoseOwnerWasDestroyedIsNotCalled) {
    UiEngine t;
    Button* button = AddImage(t.canvas, "Start", {100, 100, 300, 100})->gameObject().AddComponent<Button>();
    GameObject* screen = t.world().CreateObject("Screen");
    Recorder* owner = screen->AddComponent<Recorder>();
    int calls = 0;
    // The counter lives in the test, not in the owner, so it can be read after the owner is gone.
    // The first press makes it 1 and the second must leave it there.
    button->onClick.AddListener(*owner, [&calls] { ++calls; });
    button->Press();
    t.world().Destroy(screen);
    t.Frame();
    button->Press();
    EXPECT_EQ(calls, 1);
}

// The finger reads as down in its frame and up in the next (so that a race sees the press).
TEST(ButtonTest, AFingerTapWithinOneFrameClicksOnceByTheNextFrame) {
    UiEngine t;
    Button* button = AddImage(t.canvas, "Start", {100, 100, 300, 100})->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    t.backend.Queue([](InputState& s) {
        s.FingerDown(4, {200, 150});
        s.FingerUp(4, {200, 150});
    });
    t.Frame();
    t.Frame();
    EXPECT_EQ(clicks, 1);
    t.Frame();
    EXPECT_EQ(clicks, 1);
}

// Two fingers on the screen at once, lifted in the same frame.
TEST(ButtonTest, TwoFingersLiftedTogetherOffOneButtonClickItOnce) {
    UiEngine t;
    Button* button = AddImage(t.canvas, "Confirm", {100, 100, 300, 100})->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    t.backend.Queue([](InputState& s) {
        s.FingerDown(1, {150, 150});
        s.FingerDown(2, {350, 150});
    });
    t.Frame();
    t.backend.Queue([](InputState& s) {
        s.FingerUp(1, {150, 150});
        s.FingerUp(2, {350, 150});
    });
    t.Frame();
    EXPECT_EQ(clicks, 1);
    // A later tap is a press of its own.
    t.backend.Queue([](InputState& s) {
        s.FingerDown(3, {200, 150});
        s.FingerUp(3, {200, 150});
    });
    t.Frame();
    t.Frame();  // a tap within one frame lifts in the next
    EXPECT_EQ(clicks, 2);
}

TEST(ButtonTest, AButtonOfAPopupClosedEarlierInTheFrameTakesNoTap) {
    UiEngine t;
    Image* screen = AddImage(t.canvas, "Screen", {0, 0, 1080, 1920});
    Button* behind = screen->gameObject().AddComponent<Button>();
    GameObject* popup = &AddImage(t.canvas, "Popup", {0, 0, 1080, 1920})->gameObject();
    int yes = 0, no = 0, screenTaps = 0;
    behind->onClick.AddListener([&] { ++screenTaps; });
    Button* yesButton = AddImage(popup, "Yes", {100, 100, 300, 100})->gameObject().AddComponent<Button>();
    Button* noButton = AddImage(popup, "No", {600, 100, 300, 100})->gameObject().AddComponent<Button>();
    yesButton->onClick.AddListener([&] {
        ++yes;
        t.world().Destroy(popup);  // yes closes the popup at once
    });
    noButton->onClick.AddListener([&] { ++no; });
    t.backend.Queue([](InputState& s) {
        s.FingerDown(1, {200, 150});
        s.FingerDown(2, {700, 150});
    });
    t.Frame();
    t.backend.Queue([](InputState& s) {
        s.FingerUp(1, {200, 150});
        s.FingerUp(2, {700, 150});
    });
    t.Frame();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0) << "the popup was closed by the first finger";
    EXPECT_EQ(screenTaps, 0) << "nor does the tap fall through to the screen behind";
}

TEST(KeyboardFocusTest, TabWalksTheButtonsATapCouldReachAndReturnPressesTheFocusedOneAlone) {
    UiEngine t;
    std::vector<std::string> pressed;
    auto button = [&](GameObject* parent, const std::string& name, Rect r) { return AddNamedButton(parent, name, r, pressed); };
    button(t.canvas, "Top", {100, 1500, 300, 100});
    button(t.canvas, "LowerRight", {600, 800, 300, 100});
    button(t.canvas, "LowerLeft", {100, 810, 300, 100});
    button(t.canvas, "Disabled", {100, 300, 300, 100})->interactable = false;
    auto key = [&](Key k, bool shift = false) {
        t.backend.Queue([k, shift](InputState& s) {
            if (shift) s.KeyDown(Key::LeftShift);
            s.KeyDown(k);
        });
        t.Frame();
        t.backend.Queue([k](InputState& s) {
            s.KeyUp(k);
            s.KeyUp(Key::LeftShift);
        });
        t.Frame();
    };
    auto focused = [&] { return t.ui->Events().Focused() ? t.ui->Events().Focused()->gameObject().Name() : ""; };
    key(Key::Return);
    EXPECT_TRUE(pressed.empty()) << "no focus, no press";
    key(Key::Tab);
    EXPECT_EQ(focused(), "Top");
    key(Key::Tab);
    EXPECT_EQ(focused(), "LowerLeft") << "a row left to right";
    key(Key::Tab);
    EXPECT_EQ(focused(), "LowerRight");
    key(Key::Tab);
    EXPECT_EQ(focused(), "Top") << "round again, past the disabled button";
    key(Key::Tab, true);
    EXPECT_EQ(focused(), "LowerRight") << "Shift+Tab goes back";
    t.backend.Queue([](InputState& s) { s.KeyDown(Key::Return); });
    t.Frame();
    EXPECT_EQ(pressed, std::vector<std::string>{"LowerRight"});
    EXPECT_FALSE(Input::GetKeyDown(Key::Return)) << "the Return was the button's alone";

    // A popup over everything: only its own button can be reached.
    GameObject* popup = &AddImage(t.canvas, "Popup", {0, 0, 1080, 1920})->gameObject();
    button(popup, "Close", {400, 400, 200, 100});
    t.Frame();
    key(Key::Tab);
    EXPECT_EQ(focused(), "Close");
    key(Key::Tab);
    EXPECT_EQ(focused(), "Close");
    t.MouseDown({10, 10});
    t.MouseUp({10, 10});
    EXPECT_EQ(focused(), "") << "a click drops the focus";
}

TEST(KeyboardFocusTest, ReturnWithoutFocusPressesTheScreensMainButtonWhileATapCouldReachIt) {
    UiEngine t;
    std::vector<std::string> pressed;
    auto button = [&](GameObject* parent, const std::string& name, Rect r) { return AddNamedButton(parent, name, r, pressed); };
    button(t.canvas, "Flag", {100, 1500, 300, 100});
    button(t.canvas, "Start", {400, 800, 300, 100})->pressedByReturn = true;
    auto returnKey = [&] {
        t.backend.Queue([](InputState& s) { s.KeyDown(Key::Return); });
        t.Frame();
        t.backend.Queue([](InputState& s) { s.KeyUp(Key::Return); });
        t.Frame();
    };
    returnKey();
    EXPECT_EQ(pressed, std::vector<std::string>{"Start"});
    EXPECT_EQ(t.ui->Events().Focused(), nullptr) << "pressing it gives no focus";

    t.backend.Queue([](InputState& s) { s.KeyDown(Key::Tab); });
    t.Frame();
    t.backend.Queue([](InputState& s) { s.KeyUp(Key::Tab); });
    t.Frame();
    returnKey();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Start", "Flag"})) << "a focused button takes the Return";

    t.MouseDown({10, 10});
    t.MouseUp({10, 10});
    GameObject* popup = &AddImage(t.canvas, "Popup", {0, 0, 1080, 1920})->gameObject();
    button(popup, "Close", {400, 400, 200, 100});
    t.Frame();
    returnKey();
    EXPECT_EQ(pressed.size(), 2u) << "a popup over the screen: its main button cannot be reached";
}

struct HitCase {
    const char* what;
    // Called without a null check, unlike ClickCase's, so a case that changes nothing still passes
    // an empty lambda; an empty std::function would throw.
    std::function<void(UiEngine&, GameObject& top)> setUp;
    const char* expected;  // the object hit at (500, 500), or "" for none
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, ThePointerHitsTheTopmostGraphicThatTakesPointers) {
    UiEngine t;
    // Covers the whole canvas, so a pointer that misses or passes through Top lands here instead
    // of on nothing.
    AddImage(t.canvas, "Bottom", {0, 0, 1080, 1920});
    GameObject& top = AddImage(t.canvas, "Top", {400, 400, 200, 200})->gameObject();
    GetParam().setUp(t, top);
    GameObject* hit = t.ui->Raycast({500, 500});
    EXPECT_EQ(hit ? hit->Name() : std::string(), GetParam().expected);
}

// The point (500, 500) is the middle of Top, which covers 400..600 both ways. The half turn goes
// around the pivot at its lower left corner, (400, 400), and moves Top to 200..400, off the point.
// A group on the canvas itself covers both images, so nothing is hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"the later sibling is on top", [](UiEngine&, GameObject&) {}, "Top"},
        HitCase{"a group that lets pointers through",
                [](UiEngine&, GameObject& top) { top.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Bottom"},
        HitCase{"an inactive object", [](UiEngine&, GameObject& top) { top.SetActive(false); }, "Bottom"},
        HitCase{"a graphic that is not a target",
                [](UiEngine&, GameObject& top) { top.GetComponent<Image>()->raycastTarget = false; }, "Bottom"},
        HitCase{"a canvas of a higher sorting order made first",
                [](UiEngine& t, GameObject&) {
                    GameObject* c = t.MakeCanvas("Overlay", 1);
                    // As the first sibling it would lie under the rest by scene order, so a hit
                    // shows that the sorting order counts first.
                    c->SetSiblingIndex(0);
                    AddImage(c, "Overlay image", {450, 450, 100, 100});
                },
                "Overlay image"},
        HitCase{"clipped away by a scroll view",
                [](UiEngine& t, GameObject& top) {
                    // The view ends at 450, so (500, 500) is inside Top's rectangle but outside
                    // the part that shows.
                    GameObject* view = UiEngine::AddUi(t.canvas, "View", {0, 0, 450, 450});
                    view->AddComponent<ScrollRect>();
                    top.SetParent(view);  // same place on the canvas, but only 50 x 50 of it shows
                },
                "Bottom"},
        HitCase{"outside the rectangle of a rotated object",
                [](UiEngine&, GameObject& top) { top.transform().SetLocalRotation(180); }, "Bottom"},
        HitCase{"every graphic passing pointers", [](UiEngine& t, GameObject&) { t.canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                ""}));

TEST(PointerEventTest, EventsBubbleToTheFirstParentThatHandlesThem) {
    UiEngine t;
    GameObject* row = UiEngine::AddUi(t.canvas, "Row", {0, 0, 1080, 200});
    Recorder* parent = row->AddComponent<Recorder>();
    // Has no handler of its own, so its events go up to the Recorder on Row.
    AddImage(row, "Icon", {0, 0, 100, 100});
    Recorder* own = AddImage(row, "Handle", {500, 0, 100, 100})->gameObject().AddComponent<Recorder>();
    t.MouseDown({10, 10});
    t.MouseDrag({10, 10}, {90, 90}, 4);
    t.MouseUp({90, 90});
    // Press, drag and release all go to one handler, and the drag does not cancel its click, which
    // falls between up and end.
    EXPECT_EQ(parent->events, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
    t.MouseDown({550, 50});
    t.MouseUp({550, 50});
    EXPECT_EQ(own->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(parent->events.size(), 6u);  // the handler on the object itself took them
}

TEST(PointerEventTest, AFullScreenInputSurfaceGetsTapsAndDragsButButtonsKeepTheirOwn) {
    UiEngine t;
    Image* surface = AddImage(t.canvas, "InputSurface", {0, 0, 1080, 1920});
    // Fully transparent, yet still hit by the pointer. It was added before Quit, so it lies under
    // that button.
    surface->color = Color::Clear();
    Recorder* input = surface->gameObject().AddComponent<Recorder>();
    AddImage(t.canvas, "Quit", {900, 1800, 180, 120})->gameObject().AddComponent<Button>();

    t.MouseDown({500, 500});
    // A press on the bare surface still counts as game input and sets Stop; the press on Quit
    // further down must not.
    EXPECT_FALSE(Input::State().pointerOverUi);
    EXPECT_TRUE(Input::GetButtonDown("Stop"));
    t.MouseDrag({500, 500}, {700, 500}, 5);
    t.MouseUp({700, 500});
    EXPECT_EQ(input->events, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));

    input->events.clear();
    t.MouseDown({950, 1850});
    EXPECT_TRUE(Input::State().pointerOverUi);
    EXPECT_FALSE(Input::GetButtonDown("Stop"));
    EXPECT_FALSE(Input::GetButton("Stop"));
    t.MouseUp({950, 1850});
    t.Frame();
    // The mouse still rests on Quit, so the flag follows the press and not mere hovering.
    EXPECT_FALSE(Input::State().pointerOverUi);
    EXPECT_TRUE(input->events.empty());
}

TEST(SliderTest, ASliderFollowsThePointerInWholeNumbersAndReportsChanges) {
    UiEngine t;
    GameObject* object = &AddImage(t.canvas, "Volume", {100, 100, 800, 50})->gameObject();
    GameObject* fill = UiEngine::AddUi(object, "Fill", {0, 0, 0, 0});
    Slider* slider = object->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->fillRect = Handle<GameObject>(fill);
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&reported](float v) { reported.push_back(v); });
    t.MouseDown({300, 120});  // a quarter along: 2.5, rounded
    t.MouseMoveTo({305, 120});
    t.MouseMoveTo({900, 120});
    t.MouseUp({900, 120});
    // At x 305 the value is 205 / 800 x 10 = 2.56, which rounds to 3 again and is not reported; x
    // 900 is the right end and gives 10.
    EXPECT_EQ(reported, (std::vector<float>{3, 10}));
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax.x, 1.0f);
}

}  // namespace
}  // namespace arc
