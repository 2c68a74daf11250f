#pragma once
// The UI as it stands this frame: the drawn canvases in order and every active UI object below
// them, flattened in drawing order (a parent before its children, siblings in order), each with
// its map to canvas units, its rectangle, the canvas groups' alpha and input flags, and its clip.
//
// Rebuilt (after the layout pass) before the pointer events and before drawing; the vectors are
// kept, so a steady frame allocates nothing. Pointers into the tree are valid until the next
// Build: the World frees objects only at its clean-up points, never during the UI passes.
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Affine.h"

namespace arc {

class CanvasGroup;
class ScrollRect;
class World;

struct UiNode {
    GameObject* object = nullptr;
    ObjectId id;
    Affine toCanvas;        // the object's local space (origin at its pivot) to canvas units
    Rect rect;              // the object's rectangle in its local space
    float alpha = 1.0f;     // product of the canvas groups above (and on) the object
    int clip = -1;          // index of the clip rectangle that applies, -1 for none
    bool blocksRaycasts = true;
    bool interactable = true;
};

class UiTree {
public:
    // The root objects with an enabled Canvas, in drawing order.
    void CollectCanvases(World& world);
    const std::vector<GameObject*>& Canvases() const { return canvases; }
    // Flattens the collected canvases; also refreshes the looks of the Selectables found.
    void Build();

    const std::vector<UiNode>& Nodes() const { return nodes; }
    // A clip rectangle in canvas units (axis-aligned).
    const Rect& Clip(int index) const { return clips[static_cast<size_t>(index)]; }

    // The object of the topmost Graphic with raycastTarget under the point (canvas units),
    // skipping what canvas groups let through and what lies outside its clip; null for none.
    GameObject* Raycast(Vec2 canvasPoint) const;

private:
    struct Inherited {
        Affine toCanvas;
        Rect rect;
        float alpha;
        int clip;
        bool blocksRaycasts;
        bool interactable;
    };
    void Visit(GameObject& object, const Inherited& parent);
    static void ApplyGroup(const CanvasGroup& group, const Inherited& parent, Inherited& mine);
    static Rect ViewportBounds(const ScrollRect& scroll, const GameObject& object, const Inherited& mine);
    // A new clip: the rectangle within the outer clip (-1: none); its index.
    int PushClip(int outer, const Rect& canvasRect);

    std::vector<GameObject*> canvases;
    std::vector<int> orders;  // the canvases' sorting orders
    std::vector<UiNode> nodes;
    std::vector<Rect> clips;
};

}  // namespace arc
