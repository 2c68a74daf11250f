#pragma once
// A loaded scene: a name and its root objects. The World owns the scenes.
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace arc {

class Scene {
public:
    explicit Scene(std::string name, bool persistent = false) : name(std::move(name)), persistent(persistent) {}

    const std::string& Name() const { return name; }
    bool IsPersistent() const { return persistent; }
    size_t RootCount() const { return roots.size(); }
    GameObject* Root(size_t index) const { return roots[index].get(); }
    // The first object of that name, depth first in scene order, active or not.
    GameObject* Find(const std::string& objectName) const;

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    GameObject* AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);

    std::string name;
    bool persistent;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace arc
