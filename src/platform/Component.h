#pragma once
// Base class of everything attached to a game object.
//
// Lifecycle, in this order (the frame loop guarantees it; tests pin it):
//   Awake        once, when the object is first active in the hierarchy (right after a scene or
//                template is built, or when the component is added to an active object)
//   OnEnable     each time the component becomes active and enabled (after Awake)
//   Start        once, before the component's first Update or FixedUpdate; components made
//                during a step join at the next join point (before the next fixed step or Update)
//   FixedUpdate  every fixed step (0.02 s of game time), then the physics world steps, then
//   OnCollisionEnter / OnTriggerEnter   for contacts that began in that step
//   Update       every frame, then the timed sequences resume, then
//   LateUpdate   every frame
//   OnDisable    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when the object is freed: after the step in which Destroy was asked for
// Destroy never frees anything during a walk; the object is removed at the next clean-up point
// (after each fixed step and after the frame's updates).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ComponentRoles.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace arc {

class GameObject;
class Transform;
class RectTransform;
class Collider2D;
struct TypeInfo;

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    RectTransform* rectTransform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Timed sequences owned by this component: started and stopped by name.
    void StartSequence(std::string name, Sequence sequence);
    void StopSequence(const std::string& name);
    void StopAllSequences();
    bool IsSequenceRunning(const std::string& name) const;

    // The registered type, when the component was made through the registry (scene files).
    const TypeInfo* Type() const { return typeInfo; }

    // Whether it is of that kind (ComponentRoles), decided once.
    bool HasRole(ComponentRole role) const { return (Roles() & role) != 0; }
    uint32_t Roles() const {
        if (rolesGeneration != ComponentRoles::Generation()) {
            roles = ComponentRoles::Decide(*this);
            rolesGeneration = ComponentRoles::Generation();
        }
        return roles;
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions only note that the type has none, so the frame loop stops calling them.
    virtual void FixedUpdate() { skipPhases |= SKIP_FIXED_UPDATE; }
    virtual void Update() { skipPhases |= SKIP_UPDATE; }
    virtual void LateUpdate() { skipPhases |= SKIP_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision2D&) {}
    virtual void OnTriggerEnter(Collider2D&) {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentRegistry;
    friend class SceneBuilder;
    friend class PhysicsWorld;

    GameObject* owner = nullptr;
    const TypeInfo* typeInfo = nullptr;
    std::unique_ptr<SequenceRunner> sequences;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool joined = false;         // in the world's update list
    static constexpr uint8_t SKIP_FIXED_UPDATE = 1, SKIP_UPDATE = 2, SKIP_LATE_UPDATE = 4;
    uint8_t skipPhases = 0;      // phases the type does not override
    mutable uint32_t roles = 0;
    mutable uint32_t rolesGeneration = 0;  // 0: not decided yet
};

}  // namespace arc
