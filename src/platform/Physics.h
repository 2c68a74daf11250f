#pragma once
// 2D collision for the race: the car against the course's solid obstacles and sensor areas.
//
// Colliders are components. A collider on an object with a Rigidbody2D belongs to that moving
// body (the car: moved by its own code, never pushed by the solver); colliders without one are
// static course shapes. Solid contact and sensor entry are reported to both objects' components,
// after the world step of each fixed step, never from inside it:
//   a moving body touching a solid collider -> OnCollisionEnter on both sides
//   a moving body entering a trigger        -> OnTriggerEnter on both sides
// Only the beginning of a touch is reported; leaving and touching again reports again.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class PhysicsWorld;

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle, Polygon, Chain };

    Shape shape = Shape::Box;
    Vec2 size{1.0f, 1.0f};    // box
    Vec2 offset;              // box and circle centre, local units
    float radius = 0.5f;      // circle
    std::vector<Vec2> points; // polygon (convex or not) or chain, local units
    bool loop = true;         // chain: closed
    bool isTrigger = false;

    // Rebuild the body's shape after a change of the fields above at run time.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void* fixtureData = nullptr;  // owned by the physics world
};

class Rigidbody2D : public Component {
public:
    // Kept for the scene data; a moving body always follows its object's transform.
    bool kinematic = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    // Moves every moving body to its object's transform, steps the world, keeps the contacts that began.
    void Step(float dt);
    // Hands the kept contacts to the components (both sides), then forgets them.
    void DispatchEvents();

    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void BodyChanged(GameObject& object);
    // The world is going away with everything in it: from here on colliders and bodies that
    // leave are only forgotten, and Box2D frees its shapes all at once with the world (taking
    // them out one by one costs time in the square of their number).
    void Close() { closing = true; }
    size_t ColliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool closing = false;
};

// Adds "Collider2D" and "Rigidbody2D" to the component registry (once; later calls do nothing).
void RegisterPhysicsComponents();

}  // namespace arc
