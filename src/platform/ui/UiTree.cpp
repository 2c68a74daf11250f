#include "platform/ui/UiTree.h"

#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRoles.h"

namespace arc {

namespace {
// Plain comparisons: std::fmin and std::fmax are library calls (NaN rules) in a loop run for
// every UI object every frame.
float Min(float a, float b) { return b < a ? b : a; }
float Max(float a, float b) { return a < b ? b : a; }
const Canvas* LastEnabledCanvas(const GameObject& root) {
    const ComponentRole role = UiRoles::Get().canvas;
    if (!root.HasComponentRole(role)) return nullptr;
    const Canvas* found = nullptr;
    for (size_t i = 0; i < root.ComponentCount(); ++i)
        if (const Component* c = root.ComponentAt(i); c->HasRole(role) && c->Enabled()) found = static_cast<const Canvas*>(c);
    return found;
}

Rect BoundsOf(const Vec2 corners[4]) {
    Vec2 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 4; ++i) {
        lo = {Min(lo.x, corners[i].x), Min(lo.y, corners[i].y)};
        hi = {Max(hi.x, corners[i].x), Max(hi.y, corners[i].y)};
    }
    return Rect::FromMinMax(lo, hi);
}

Rect CanvasBounds(const Affine& toCanvas, const Rect& r) {
    const Vec2 corners[4] = {toCanvas.Apply(r.Min()), toCanvas.Apply({r.x, r.y + r.height}), toCanvas.Apply(r.Max()),
                             toCanvas.Apply({r.x + r.width, r.y})};
    return BoundsOf(corners);
}

bool HasRaycastTarget(const GameObject& object) {
    const ComponentRole role = UiRoles::Get().graphic;
    if (!object.HasComponentRole(role)) return false;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (const Component* c = object.ComponentAt(i); c->HasRole(role) && c->Enabled() && static_cast<const Graphic*>(c)->raycastTarget)
            return true;
    return false;
}

// The UI components of one object that change what its subtree inherits.
struct Found {
    // The scan in FindUiComponents overwrites these, so the last enabled component of a kind wins;
    // null means none.
    CanvasGroup* group = nullptr;
    Selectable* selectable = nullptr;
    ScrollRect* scroll = nullptr;
    bool mask = false;
};

Found FindUiComponents(const GameObject& object) {
    Found f;
    const UiRoles& roles = UiRoles::Get();
    if (!object.HasComponentRole(roles.canvasGroup | roles.selectable | roles.scrollRect | roles.mask)) return f;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->Enabled()) continue;
        if (c->HasRole(roles.canvasGroup)) f.group = static_cast<CanvasGroup*>(c);
        else if (c->HasRole(roles.selectable)) f.selectable = static_cast<Selectable*>(c);
        else if (c->HasRole(roles.scrollRect)) f.scroll = static_cast<ScrollRect*>(c);
        else if (c->HasRole(roles.mask)) f.mask = true;
    }
    return f;
}
}  // namespace

void UiTree::CollectCanvases(World& world) {
    canvases.clear();
    orders.clear();
    for (size_t s = 0; s < world.SceneCount(); ++s) {
        const Scene& scene = world.SceneAt(s);
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            GameObject* root = scene.Root(i);
            if (!root->ActiveSelf() || !root->IsUi()) continue;
            const Canvas* canvas = LastEnabledCanvas(*root);
            if (!canvas) continue;
            // Insertion keeps scene order among equal sorting orders (and never allocates once warm).
            size_t at = canvases.size();
            while (at > 0 && orders[at - 1] > canvas->sortingOrder) --at;
            // The same index goes into both vectors, so orders[i] belongs to canvases[i]. With
            // orders {0, 5} a new 0 goes in at 1, behind the equal one, giving {0, 0, 5}.
            canvases.insert(canvases.begin() + static_cast<long>(at), root);
            orders.insert(orders.begin() + static_cast<long>(at), canvas->sortingOrder);
        }
    }
}

void UiTree::Build() {
    nodes.clear();
    clips.clear();
    const Inherited screen{Affine{}, Rect{0, 0, Screen::CANVAS_WIDTH, Screen::CANVAS_HEIGHT}, 1.0f, -1, true, true};
    for (GameObject* root : canvases) Visit(*root, screen);
}

void UiTree::Visit(GameObject& object, const Inherited& parent) {
    if (!object.ActiveSelf() || !object.rectTransform()) return;
    const RectTransform::Placement place = object.rectTransform()->PlaceIn(parent.rect);
    const Found found = FindUiComponents(object);
    Inherited mine = parent;
    if (found.group) ApplyGroup(*found.group, parent, mine);
    float pressScale = 1.0f;
    if (found.selectable) {
        // Comes after ApplyGroup so that the look follows the object's own group too, and before
        // VisualScale is read.
        found.selectable->RefreshLook(mine.interactable);
        pressScale = found.selectable->VisualScale();
    }
    const Transform& t = object.transform();
    const Vec3 s = t.LocalScale();
    // The press scale goes into the map that children inherit, so a pressed button scales together
    // with its contents, and Raycast tests the scaled shape as well.
    mine.toCanvas = parent.toCanvas * Affine::TRS(place.pivotPosition, t.LocalRotation(), {s.x * pressScale, s.y * pressScale});
    mine.rect = place.rect;
    // The object itself lies in its parent's clip; its own clip is for its children.
    nodes.push_back(UiNode{&object, object.Id(), mine.toCanvas, place.rect, mine.alpha, parent.clip, mine.blocksRaycasts,
                           mine.interactable});
    if (found.mask) mine.clip = PushClip(mine.clip, CanvasBounds(mine.toCanvas, place.rect));
    if (found.scroll) mine.clip = PushClip(mine.clip, ViewportBounds(*found.scroll, object, mine));
    for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), mine);
}

void UiTree::ApplyGroup(const CanvasGroup& g, const Inherited& parent, Inherited& mine) {
    const bool fresh = g.ignoreParentGroups;
    // With a parent alpha of 0.5 and a group alpha of 0.5 the result is 0.25, or 0.5 when parent
    // groups are ignored. The clip is not touched, so such a group stays clipped.
    mine.alpha = (fresh ? 1.0f : parent.alpha) * g.alpha;
    mine.blocksRaycasts = (fresh || parent.blocksRaycasts) && g.blocksRaycasts;
    mine.interactable = (fresh || parent.interactable) && g.interactable;
}

Rect UiTree::ViewportBounds(const ScrollRect& scroll, const GameObject& object, const Inherited& mine) {
    const GameObject* viewport = scroll.Viewport();
    if (viewport == &object) return CanvasBounds(mine.toCanvas, mine.rect);
    Vec2 corners[4];
    // Another object may not have been visited yet, so its corners come from its RectTransform
    // rather than from a node.
    viewport->rectTransform()->WorldCorners(corners);
    return BoundsOf(corners);
}

int UiTree::PushClip(int outer, const Rect& canvasRect) {
    // A stored clip is already cut to the outer ones, so a test against one rectangle covers any
    // depth of nesting.
    clips.push_back(outer >= 0 ? canvasRect.Intersect(clips[static_cast<size_t>(outer)]) : canvasRect);
    return static_cast<int>(clips.size()) - 1;
}

GameObject* UiTree::Raycast(Vec2 p) const {
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& n = nodes[i];
        if (!n.blocksRaycasts) continue;
        if (n.clip >= 0 && !clips[static_cast<size_t>(n.clip)].Contains(p)) continue;
        // The id is looked up first, so an object destroyed since Build is passed over without
        // being dereferenced.
        if (Object::Lookup(n.id) != n.object || !HasRaycastTarget(*n.object)) continue;
        // Mapping the point into local space keeps the test exact for rotated objects, where a
        // canvas-space box would be too large.
        if (n.rect.Contains(n.toCanvas.Inverse().Apply(p))) return n.object;
    }
    return nullptr;
}

}  // namespace arc
