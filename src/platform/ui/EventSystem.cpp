#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTree.h"

namespace arc {

namespace {
// Room reserved up front, not a limit: an eleventh finger makes the vector grow.
constexpr size_t FINGERS_KEPT = 10;

// Calls fn on every enabled component of the object that implements I; whether there was one.
// Components added by a handler are seen too (the list is read by index).
template <class I, class Fn>
bool ExecuteOn(GameObject& object, Fn fn) {
    // A popup closed earlier in this frame still stands in this frame's tree: it takes nothing.
    if (object.IsDestroyPending()) return false;
    bool handled = false;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (auto* handler = dynamic_cast<I*>(c); handler && c->IsActiveAndEnabled()) {
            fn(*handler);
            handled = true;
        }
    }
    return handled;
}

template <class I>
bool Handles(const GameObject& object) {
    if (object.IsDestroyPending()) return false;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (dynamic_cast<I*>(object.ComponentAt(i)) && object.ComponentAt(i)->IsActiveAndEnabled()) return true;
    return false;
}

// The first object from `start` up its parents with a handler of I.
template <class I>
GameObject* HandlerAbove(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (Handles<I>(*o)) return o;
    return nullptr;
}

bool SelectableAbove(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (Handles<Selectable>(*o) || Handles<ScrollRect>(*o)) return true;
    return false;
}
}  // namespace

EventSystem::EventSystem() { fingers.reserve(FINGERS_KEPT); }

void EventSystem::Process(InputState& input, const UiTree& t) {
    tree = &t;
    clickedThisFrame.clear();
    ProcessMouse(input);
    ProcessTouches(input);
    ProcessWheel(input);
    ProcessKeys(input);
    tree = nullptr;
}

bool EventSystem::IsPointerPressed(int pointerId) const {
    if (pointerId == MOUSE_POINTER_ID) return mouse.pressed;
    for (const Pointer& p : fingers)
        if (p.data.pointerId == pointerId) return p.pressed;
    return false;
}

void EventSystem::ProcessMouse(InputState& input) {
    const bool down = input.mouseButtonsDown[0], up = input.mouseButtonsUp[0], held = input.mouseButtons[0];
    const Vec2 at = input.mousePosition;
    // A release goes first: the button may have gone up and down again within the frame.
    if (mouse.pressed && (up || !held)) Release(mouse, at, true);
    if (down) {
        Press(mouse, MOUSE_POINTER_ID, at);
        input.pointerOverUi = mouse.overSelectable;
        // Both edges came in one frame: the press is completed at once and can still click.
        if (!held) Release(mouse, at, true);
    } else if (mouse.pressed) {
        Move(mouse, at);
    }
    // After such a one-frame click down is still set, so the flag survives this frame and is
    // cleared in the next one without a press.
    if (!held && !down) input.pointerOverUi = false;
}

EventSystem::Pointer& EventSystem::Finger(int id) {
    for (Pointer& p : fingers)
        if (p.data.pointerId == id) return p;
    fingers.emplace_back();
    fingers.back().data.pointerId = id;
    // Adding a finger may move the others in memory, so a reference from an earlier call must not
    // be kept.
    return fingers.back();
}

void EventSystem::ProcessTouches(const InputState& input) {
    for (Pointer& p : fingers) p.seen = false;
    for (const Touch& t : input.touches) {
        Pointer& p = Finger(t.fingerId);
        p.seen = true;
        // Where the finger was before this frame's motion. At (110, 50) with a delta of (10, 0) a
        // new touch presses at (100, 50), and Move then reports the 10 units.
        const Vec2 start = t.position - t.deltaPosition;
        switch (t.phase) {
            case TouchPhase::Began:
                // The earlier touch with this id is still open; close it without a click before
                // Press overwrites its state.
                if (p.pressed) Release(p, start, false);
                Press(p, t.fingerId, start);
                Move(p, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger first seen resting (the UI came up under it) presses where it is.
                if (!p.pressed) Press(p, t.fingerId, start);
                Move(p, t.position);
                break;
            case TouchPhase::Ended:
                if (!p.pressed) Press(p, t.fingerId, start);  // down and up within one frame
                Release(p, t.position, true);
                break;
            case TouchPhase::Canceled:
                if (p.pressed) Release(p, t.position, false);
                break;
        }
    }
    // A pressed finger missing from this frame's touches is released at its last position, without
    // a click.
    for (Pointer& p : fingers)
        if (!p.seen && p.pressed) Release(p, p.data.position, false);
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const Pointer& p) { return !p.pressed; }), fingers.end());
}

void EventSystem::ProcessWheel(const InputState& input) {
    if (input.wheel == 0.0f) return;
    PointerEventData data;
    data.pointerId = MOUSE_POINTER_ID;
    data.position = data.pressPosition = input.mousePosition;
    data.scrollDelta = {0.0f, input.wheel};
    data.pointerCurrentRaycast = tree->Raycast(input.mousePosition);
    if (GameObject* target = HandlerAbove<IScrollHandler>(data.pointerCurrentRaycast))
        ExecuteOn<IScrollHandler>(*target, [&](IScrollHandler& h) { h.OnScroll(data); });
}

std::vector<Button*> EventSystem::ReachableButtons() const {
    struct Candidate {
        Button* button;
        long row;  // rows of 80 canvas units from the top
        float x;
        size_t order;
    };
    std::vector<Candidate> found;
    for (const UiNode& node : tree->Nodes()) {
        Button* button = node.object->GetComponent<Button>();
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable() || node.object->IsDestroyPending()) continue;
        const Vec2 centre = node.toCanvas.Apply(node.rect.Center());
        bool reached = false;
        for (GameObject* o = tree->Raycast(centre); o && !reached; o = o->Parent()) reached = o == node.object;
        if (reached) found.push_back({button, std::lround(-centre.y / 80.0f), centre.x, found.size()});
    }
    // Top to bottom, then left to right.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.row != b.row) return a.row < b.row;
        if (a.x != b.x) return a.x < b.x;
        return a.order < b.order;
    });
    std::vector<Button*> buttons;
    for (const Candidate& c : found) buttons.push_back(c.button);
    return buttons;
}

void EventSystem::SetFocus(Button* button) {
    if (Button* old = focus.Get()) old->SetFocused(false);
    focus = Handle<Button>(button);
    if (button) button->SetFocused(true);
}

void EventSystem::ProcessKeys(InputState& input) {
    const bool pointerPressed = input.mouseButtonsDown[0] || input.mouseButtonsDown[2] ||
                                std::any_of(input.touches.begin(), input.touches.end(),
                                            [](const Touch& t) { return t.phase == TouchPhase::Began; });
    const bool tab = input.keysDown[static_cast<int>(Key::Tab)];
    const int ret = static_cast<int>(Key::Return);
    Button* focused = focus.Get();
    if (!focused && !tab && !input.keysDown[ret]) return;  // the common case: nobody uses the keys on the UI
    const std::vector<Button*> reachable = ReachableButtons();
    const auto at = std::find(reachable.begin(), reachable.end(), focused);
    if (pointerPressed || (focused && at == reachable.end())) {
        SetFocus(nullptr);
        focused = nullptr;
    }
    if (tab && !reachable.empty()) {
        const bool back = input.keys[static_cast<int>(Key::LeftShift)];
        const auto n = static_cast<long>(reachable.size());
        long index = focused ? static_cast<long>(at - reachable.begin()) + (back ? -1 : 1) : (back ? n - 1 : 0);
        SetFocus(reachable[static_cast<size_t>((index % n + n) % n)]);
        focused = focus.Get();
    }
    if (!focused && input.keysDown[ret]) {
        const auto main = std::find_if(reachable.begin(), reachable.end(), [](Button* b) { return b->pressedByReturn; });
        if (main != reachable.end()) focused = *main;
    }
    if (focused && input.keysDown[ret]) {
        input.keysDown[ret] = false;  // the press is the button's alone
        focused->Press();
    }
}

void EventSystem::Press(Pointer& p, int id, Vec2 position) {
    p = Pointer{};
    p.pressed = p.seen = p.eligibleForClick = true;
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = position;
    GameObject* hit = tree->Raycast(position);
    p.data.pointerCurrentRaycast = hit;
    p.overSelectable = SelectableAbove(hit);
    GameObject* down = HandlerAbove<IPointerDownHandler>(hit);
    if (down) ExecuteOn<IPointerDownHandler>(*down, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // The press goes to the nearest down handler, or to the nearest click handler if there is
    // none. Release clicks only if this object is also the nearest click handler under the
    // pointer.
    p.press = Handle<GameObject>(down ? down : HandlerAbove<IPointerClickHandler>(hit));
    GameObject* drag = HandlerAbove<IDragHandler>(hit);
    p.drag = Handle<GameObject>(drag);
    if (drag) ExecuteOn<IDragHandler>(*drag, [&](IDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
}

void EventSystem::Move(Pointer& p, Vec2 position) {
    const Vec2 delta = position - p.data.position;
    if (delta == Vec2{}) return;  // a resting pointer makes no drag events
    p.data.delta = delta;
    p.data.position = position;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.data.dragging) {
        // From a press at (0, 0), the point (12, 16) is exactly 20 away and starts the drag. The
        // position advances even while waiting, so the first OnDrag carries only the latest step,
        // not the whole distance.
        const bool far = Vec2::Distance(position, p.data.pressPosition) >= DRAG_THRESHOLD;
        if (p.data.useDragThreshold && !far) return;
        BeginDrag(p, *drag);
    }
    ExecuteOn<IDragHandler>(*drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::BeginDrag(Pointer& p, GameObject& dragObject) {
    p.data.dragging = true;
    p.data.pointerCurrentRaycast = tree->Raycast(p.data.position);
    ExecuteOn<IDragHandler>(dragObject, [&](IDragHandler& h) { h.OnBeginDrag(p.data); });
    // The drag belongs to another object (a scroll view behind a button): the press ends here.
    GameObject* press = p.press.Get();
    // When one object owns both, the press stays alive and its release can still click.
    if (press && press != &dragObject) {
        ExecuteOn<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        p.press = nullptr;
        p.eligibleForClick = false;
    }
}

bool EventSystem::FirstClickThisFrame(const GameObject& object) {
    if (std::find(clickedThisFrame.begin(), clickedThisFrame.end(), object.Id()) != clickedThisFrame.end()) return false;
    clickedThisFrame.push_back(object.Id());
    return true;
}

void EventSystem::Release(Pointer& p, Vec2 position, bool mayClick) {
    Move(p, position);
    GameObject* hit = tree->Raycast(position);
    p.data.pointerCurrentRaycast = hit;
    if (GameObject* press = p.press.Get()) {
        ExecuteOn<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        if (mayClick && p.eligibleForClick && HandlerAbove<IPointerClickHandler>(hit) == press && FirstClickThisFrame(*press))
            ExecuteOn<IPointerClickHandler>(*press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (GameObject* drag = p.drag.Get(); drag && p.data.dragging)
        ExecuteOn<IDragHandler>(*drag, [&](IDragHandler& h) { h.OnEndDrag(p.data); });
    p.pressed = false;
    p.data.dragging = false;
    p.press = nullptr;
    p.drag = nullptr;
}

}  // namespace arc
