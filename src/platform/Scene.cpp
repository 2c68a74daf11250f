/*
 * Searches a scene's object trees and moves root objects in and out of its ownership.
 */
#include "platform/Scene.h"

namespace arc {

GameObject* Scene::Find(const std::string& objectName) const {
    for (const auto& root : roots)
        if (GameObject* found = root->FindInSubtree(objectName)) return found;
    return nullptr;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    // The parent link is cleared before the refresh, so that the active state is worked out for an
    // object with no parent.
    raw->parent = nullptr;
    raw->RefreshActiveInHierarchy();
    raw->SetSceneRecursive(this);
    roots.push_back(std::move(object));
    return raw;
}

// Hands ownership to the caller, leaving the other roots in order; null when the object is not a
// root of this scene. Dropping the result destroys the object.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == object) {
            auto owned = std::move(*it);
            roots.erase(it);
            return owned;
        }
    }
    return nullptr;
}

}  // namespace arc
