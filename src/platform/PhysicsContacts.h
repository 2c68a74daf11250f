#pragma once
// What the physics world keeps per moving body and per collider, and the Box2D contact listener
// that copies the beginning of each touch into a buffer. Internal to the physics world.
//
// The listener runs inside the Box2D step (and when fixtures are destroyed); it only counts and
// copies, never calls game code. The buffer is read and cleared by PhysicsWorld::DispatchEvents.
#include <cstddef>
#include <vector>

#include <box2d/box2d.h>

#include "platform/Object.h"
#include "platform/Physics.h"

namespace arc::physics {

// A live Rigidbody2D (its OnEnable ran, its OnDisable has not): one Box2D body that follows its
// object's transform.
struct BodyRecord {
    GameObject* object = nullptr;
    b2Body* body = nullptr;
};

// A registered collider. Its fixtures sit on the body of the nearest live Rigidbody2D at or above
// its object, or on the shared static body. Fixture user data points here.
struct ColliderRecord {
    Collider2D* collider = nullptr;
    Handle<Collider2D> self;
    BodyRecord* body = nullptr;  // null: static
    bool isTrigger = false;
    std::vector<b2Fixture*> fixtures;
};

enum class ContactKind { Collision, Trigger };

// A touch that began, between two colliders; a trigger when either of them is one.
struct ContactEvent {
    ContactKind kind = ContactKind::Collision;
    Handle<Collider2D> a;
    Handle<Collider2D> b;
};

class ContactRecorder : public b2ContactListener {
public:
    // Enough for a busy step; only more than this many in one step would grow the buffers.
    static constexpr size_t RESERVED = 256;

    ContactRecorder();
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    const std::vector<ContactEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }

private:
    // A collider of several fixtures (a split polygon) or children (the edges of a chain) touches
    // through several Box2D contacts at once; the touch begins with the first and ends with the last.
    struct Touch {
        const ColliderRecord* a;
        const ColliderRecord* b;
        int contacts;
    };
    Touch* Find(const ColliderRecord* a, const ColliderRecord* b);

    std::vector<Touch> touches;
    std::vector<ContactEvent> events;
};

}  // namespace arc::physics
