#pragma once
// The layout pass over the drawn canvases: groups with fitContent size themselves (children's
// groups before their parents'), then every group places its children (parents first, so a
// child group works inside the rectangle its parent gave it). Only active objects and enabled
// groups take part.
//
// Key hashes everything a layout reads (the canvases, active flags, rect transforms, the groups'
// and layout elements' fields): the UI runs the pass only when the key differs from the one at
// which a pass last changed nothing.
#include <cstdint>
#include <vector>

namespace arc {

class GameObject;

class UiLayout {
public:
    static void Run(const std::vector<GameObject*>& canvases);
    static uint64_t Key(const std::vector<GameObject*>& canvases);

private:
    static void Fit(GameObject& object);
    static void Place(GameObject& object);
};

}  // namespace arc
