#pragma once
// A node of the scene tree: a name, an active flag, a transform (or a rect transform for UI),
// ordered children and components.
//
// Ownership: a scene owns its root objects, an object owns its children and its components.
// Everyone else holds a Handle<GameObject> or a Handle<T> to a component; both read as null once
// the object is freed. Structural changes that free memory (Destroy) are deferred by the World.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace arc {

class Scene;
struct SceneNode;

class GameObject : public Object {
public:
    explicit GameObject(std::string name, bool isUi = false);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    bool ActiveSelf() const { return active; }
    // Kept up to date on every change of an active flag or a parent, so this is one read: the
    // frame loop asks it of every component several times a step.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Shows or hides the object and its subtree; components get OnEnable / OnDisable at once.
    void SetActive(bool on);

    Transform& transform() { return trans; }
    const Transform& transform() const { return trans; }
    // Null for objects that are not part of a UI canvas.
    RectTransform* rectTransform() const { return rect.get(); }
    bool IsUi() const { return rect != nullptr; }

    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    // Moves the object under a new parent (null: the root of its scene), keeping its local values.
    void SetParent(GameObject* newParent);
    // The first direct child of that name, or null.
    GameObject* FindChild(const std::string& childName) const;
    // The first object of that name in this subtree (depth first, this object included).
    GameObject* FindInSubtree(const std::string& objectName);
    // A child made in code; the World runs Awake / OnEnable for it at once.
    GameObject* AddChild(std::string childName, bool isUi = false);

    Scene* GetScene() const { return scene; }
    // True once Destroy was asked for, until the object is freed.
    bool IsDestroyPending() const { return destroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    size_t ComponentCount() const { return components.size(); }
    // Whether any of its components is of that kind (ComponentRoles); one read once decided.
    bool HasComponentRole(ComponentRole role) const { return (ComponentRoleUnion() & role) != 0; }
    uint32_t ComponentRoleUnion() const {
        if (rolesGeneration != ComponentRoles::Generation()) {
            roleUnion = 0;
            for (const auto& c : components) roleUnion |= c->Roles();
            rolesGeneration = ComponentRoles::Generation();
        }
        return roleUnion;
    }
    Component* ComponentAt(size_t index) const { return components[index].get(); }

    // The description this object was built from (scene or template file), for cloning.
    const std::shared_ptr<const SceneNode>& Source() const { return source; }

private:
    friend class World;
    friend class Scene;
    friend class SceneBuilder;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void SetSceneRecursive(Scene* s);
    // Recomputes the cached hierarchy state of this object and its subtree.
    void RefreshActiveInHierarchy();
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    std::string name;
    bool active = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
    bool constructing = false;  // being built from a file: lifecycle waits for the whole tree
    Transform trans;
    std::unique_ptr<RectTransform> rect;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<const SceneNode> source;
    mutable uint32_t roleUnion = 0;
    mutable uint32_t rolesGeneration = 0;  // 0: not decided (a component was added since)
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace arc
