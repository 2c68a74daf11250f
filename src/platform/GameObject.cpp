#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/World.h"

namespace arc {

GameObject::GameObject(std::string n, bool isUi) : name(std::move(n)), trans(*this) {
    if (isUi) rect = std::make_unique<RectTransform>(*this);
}

// Members would otherwise be destroyed in reverse order of declaration, components before
// children. Clearing both here turns that round while the name and transform are still alive.
GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its object.
    children.clear();
    components.clear();
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, not its ancestors, so the parent must be up to date before
    // its children are visited.
    activeInHierarchy = active && (parent == nullptr || parent->activeInHierarchy);
    for (auto& c : children) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
    if (active == on) return;
    const bool wasActive = ActiveInHierarchy();
    active = on;
    RefreshActiveInHierarchy();
    if (constructing || !World::Exists()) return;
    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) World::Current().DeactivateSubtree(*this);
    // Switching on an object under an inactive parent leaves both states false, so neither call
    // runs.
    if (!wasActive && isActive) World::Current().ActivateSubtree(*this);
}

GameObject* GameObject::Child(size_t index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position: in A B C D, moving B to 2 first leaves A C D, then gives A C B
// D. Anything past the end is clamped to last, which SetAsLastSibling relies on.
void GameObject::SetSiblingIndex(size_t index) {
    auto& list = parent ? parent->children : scene->roots;
    const int current = SiblingIndex();
    if (current < 0) return;
    auto owned = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<long>(index), std::move(owned));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            auto owned = std::move(*it);
            children.erase(it);
            owned->parent = nullptr;
            owned->RefreshActiveInHierarchy();
            return owned;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent) return;
    for (GameObject* p = newParent; p; p = p->parent)
        if (p == this) return;  // never under its own subtree
    // Must be read before detaching, because DetachChild already refreshes the cached flag.
    const bool wasActive = ActiveInHierarchy();
    // From here until it is handed to the new owner, this local pointer alone keeps the object
    // alive.
    std::unique_ptr<GameObject> self = parent ? parent->DetachChild(this) : scene->DetachRoot(this);
    if (newParent) {
        self->parent = newParent;
        GameObject* raw = self.get();
        newParent->children.push_back(std::move(self));
        // The new parent may belong to another scene, so the whole subtree is repointed.
        raw->SetSceneRecursive(newParent->scene);
    } else {
        scene->AddRoot(std::move(self));
    }
    RefreshActiveInHierarchy();
    if (constructing || !World::Exists()) return;
    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) World::Current().DeactivateSubtree(*this);
    if (!wasActive && isActive) World::Current().ActivateSubtree(*this);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene = s;
    for (auto& c : children) c->SetSceneRecursive(s);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (const auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::FindInSubtree(const std::string& objectName) {
    if (name == objectName) return this;
    for (auto& c : children)
        if (GameObject* found = c->FindInSubtree(objectName)) return found;
    return nullptr;
}

GameObject* GameObject::AddChild(std::string childName, bool isUi) {
    auto child = std::make_unique<GameObject>(std::move(childName), isUi);
    GameObject* raw = child.get();
    raw->parent = this;
    raw->RefreshActiveInHierarchy();
    raw->scene = scene;
    raw->constructing = constructing;
    children.push_back(std::move(child));
    // Comes after the child is linked and owned, so the World finds it in its place in the tree.
    if (!constructing && World::Exists()) World::Current().AdoptNewObject(*raw);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    rolesGeneration = 0;
    if (!constructing && World::Exists() && ActiveInHierarchy()) World::Current().ActivateSubtree(*this);
    (void)raw;
}

}  // namespace arc
