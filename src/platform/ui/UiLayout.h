#pragma once
// The layout pass over the drawn canvases: groups with fitContent size themselves (children's
// groups before their parents'), then every group places its children (parents first, so a
// child group works inside the rectangle its parent gave it). Only active objects and enabled
// groups take part.
#include <vector>

namespace arc {

class GameObject;

class UiLayout {
public:
    static void Run(const std::vector<GameObject*>& canvases);

private:
    static void Fit(GameObject& object);
    static void Place(GameObject& object);
};

}  // namespace arc
