#include "platform/Physics.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/PhysicsContacts.h"
#include "platform/PhysicsShapes.h"
#include "platform/World.h"

// How the pieces fit Box2D:
// - Static colliders share one static body at the origin; their fixtures are in world units.
// - Each live Rigidbody2D is a dynamic body that never sleeps and has no gravity, velocity or mass
//   of its own; every fixture on it is a sensor. Before each step it is put where its object is
//   (SetTransform). A dynamic body is needed because Box2D makes no contacts between kinematic and
//   static bodies; sensor fixtures keep the solver from pushing it. Box2D then reports a touch as
//   soon as the shapes overlap (polygons and chain edges carry Box2D's skin of 0.01 units), and
//   the game's kind of event follows from the colliders: a trigger entry when either is a
//   trigger, a contact otherwise. Chains are walls, not areas: inside a closed chain is no touch.
// - Shapes are built from the transforms of the moment; a static collider whose object moves, or a
//   child collider moved relative to its body (or given a new parent), keeps its old place until
//   Refresh(). A rebuild ends the collider's touches, so a touch that still holds begins again.
// Who hears a touch: the active and enabled components of the object holding each collider, and
// of its body's object when that is another (a car's child collider reports to the car too). The
// moving side hears first. A touch is checked when its turn comes: if either collider was disabled
// or freed since the step, or its object is being destroyed, nobody hears it.

namespace arc {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::ContactEvent;
using physics::ContactKind;

namespace {
// Nothing is solved (every touch involves a sensor), so the fewest iterations do.
constexpr int32 VELOCITY_ITERATIONS = 1;
constexpr int32 POSITION_ITERATIONS = 1;

bool InSubtree(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

ColliderRecord* RecordOf(void* fixtureData) { return static_cast<ColliderRecord*>(fixtureData); }
}  // namespace

struct PhysicsWorld::Impl {
    physics::ContactRecorder recorder;  // outlives the world that calls it
    b2World world{b2Vec2(0.0f, 0.0f)};
    b2Body* ground = nullptr;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;

    Impl();
    ~Impl();

    BodyRecord* FindBody(const GameObject& object) const;
    BodyRecord* BodyFor(const Collider2D& collider) const;
    void AddBody(GameObject& object);
    std::unique_ptr<BodyRecord> TakeBody(const BodyRecord& body);
    static void Follow(BodyRecord& body);

    void Build(ColliderRecord& record);
    static void Unbuild(ColliderRecord& record);
    void RebuildSubtree(const GameObject& root);

    static Collider2D* Live(const Handle<Collider2D>& handle);
    static void Dispatch(const ContactEvent& event);
    static void Send(GameObject* const (&listeners)[2], ContactKind kind, Collider2D& own, Collider2D& other);
};

PhysicsWorld::Impl::Impl() {
    world.SetContactListener(&recorder);
    world.SetContinuousPhysics(false);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = world.CreateBody(&def);
}

PhysicsWorld::Impl::~Impl() {
    // The game world unregisters every collider before freeing it; this is for a physics world
    // that goes first.
    for (const auto& record : colliders)
        if (Collider2D* c = record->self.Get()) c->fixtureData = nullptr;
}

// ---------------------------------------------------------------- bodies

BodyRecord* PhysicsWorld::Impl::FindBody(const GameObject& object) const {
    for (const auto& b : bodies)
        if (b->object == &object) return b.get();
    return nullptr;
}

BodyRecord* PhysicsWorld::Impl::BodyFor(const Collider2D& collider) const {
    for (const GameObject* o = &collider.gameObject(); o; o = o->Parent())
        if (BodyRecord* b = FindBody(*o)) return b;
    return nullptr;
}

void PhysicsWorld::Impl::AddBody(GameObject& object) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.allowSleep = false;  // a sleeping body's contacts are not updated
    def.gravityScale = 0.0f;
    def.fixedRotation = true;
    auto record = std::make_unique<BodyRecord>();
    record->object = &object;
    record->body = world.CreateBody(&def);
    Follow(*record);
    bodies.push_back(std::move(record));
}

std::unique_ptr<BodyRecord> PhysicsWorld::Impl::TakeBody(const BodyRecord& body) {
    auto it = std::find_if(bodies.begin(), bodies.end(), [&body](const auto& b) { return b.get() == &body; });
    std::unique_ptr<BodyRecord> taken = std::move(*it);
    bodies.erase(it);
    return taken;
}

void PhysicsWorld::Impl::Follow(BodyRecord& record) {
    const Transform& t = record.object->transform();
    const Vec3 p = t.Position();
    const float angle = t.Rotation() * DEG_TO_RAD;
    b2Body& body = *record.body;
    if (body.GetPosition() == b2Vec2(p.x, p.y) && body.GetAngle() == angle) return;
    body.SetTransform(b2Vec2(p.x, p.y), angle);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::Build(ColliderRecord& record) {
    const Collider2D& c = *record.collider;
    record.isTrigger = c.isTrigger;
    record.body = BodyFor(c);
    if (record.body) Follow(*record.body);  // shapes are written in the body's present frame
    b2FixtureDef def;
    def.isSensor = record.body != nullptr || record.isTrigger;
    def.density = 0.0f;
    def.friction = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
    physics::AddColliderFixtures(c, record.body ? *record.body->body : *ground, def, record.fixtures);
}

void PhysicsWorld::Impl::Unbuild(ColliderRecord& record) {
    // Box2D ends the fixtures' touches here, so no touch keeps pointing at this record.
    for (b2Fixture* f : record.fixtures) f->GetBody()->DestroyFixture(f);
    record.fixtures.clear();
}

void PhysicsWorld::Impl::RebuildSubtree(const GameObject& root) {
    for (const auto& record : colliders) {
        if (!InSubtree(record->collider->gameObject(), root)) continue;
        Unbuild(*record);
        Build(*record);
    }
}

// ---------------------------------------------------------------- events

Collider2D* PhysicsWorld::Impl::Live(const Handle<Collider2D>& handle) {
    Collider2D* c = handle.Get();
    return c && c->fixtureData && !c->gameObject().IsDestroyPending() ? c : nullptr;
}

void PhysicsWorld::Impl::Dispatch(const ContactEvent& event) {
    Collider2D* a = Live(event.a);
    Collider2D* b = Live(event.b);
    if (!a || !b) return;
    const BodyRecord* bodyA = RecordOf(a->fixtureData)->body;
    const BodyRecord* bodyB = RecordOf(b->fixtureData)->body;
    if (!bodyA && bodyB) {  // the moving side hears first
        std::swap(a, b);
        std::swap(bodyA, bodyB);
    }
    // Both sides are settled before anyone is called: a listener may disable a collider or a body.
    GameObject* const listenersA[2] = {&a->gameObject(), bodyA && bodyA->object != &a->gameObject() ? bodyA->object : nullptr};
    GameObject* const listenersB[2] = {&b->gameObject(), bodyB && bodyB->object != &b->gameObject() ? bodyB->object : nullptr};
    Send(listenersA, event.kind, *a, *b);
    Send(listenersB, event.kind, *b, *a);
}

void PhysicsWorld::Impl::Send(GameObject* const (&listeners)[2], ContactKind kind, Collider2D& own, Collider2D& other) {
    for (GameObject* object : listeners) {
        if (!object) continue;
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& c = *object->ComponentAt(i);
            if (!c.IsActiveAndEnabled()) continue;
            if (kind == ContactKind::Trigger)
                c.OnTriggerEnter(other);
            else
                c.OnCollisionEnter(Collision2D{&other, &own});
        }
    }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    for (const auto& body : impl->bodies) Impl::Follow(*body);
    impl->world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
}

void PhysicsWorld::DispatchEvents() {
    // Nothing a listener does adds events (new touches are found only by Step), so the buffer
    // stays put while it is walked.
    const std::vector<ContactEvent>& events = impl->recorder.Events();
    for (size_t i = 0; i < events.size(); ++i) Impl::Dispatch(events[i]);
    impl->recorder.ClearEvents();
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
    if (collider.fixtureData || closing) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->self = &collider;
    collider.fixtureData = record.get();
    impl->Build(*record);
    impl->colliders.push_back(std::move(record));
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
    ColliderRecord* record = RecordOf(collider.fixtureData);
    if (!record) return;
    if (closing) {
        collider.fixtureData = nullptr;
        record->collider = nullptr;
        return;
    }
    Impl::Unbuild(*record);
    collider.fixtureData = nullptr;
    auto& all = impl->colliders;
    auto it = std::find_if(all.begin(), all.end(), [record](const auto& r) { return r.get() == record; });
    std::swap(*it, all.back());
    all.pop_back();
}

void PhysicsWorld::BodyChanged(GameObject& object) {
    if (closing) return;
    const Rigidbody2D* rb = object.GetComponent<Rigidbody2D>();
    const bool live = rb && rb->enabledCalled;  // set before OnEnable, cleared before OnDisable
    BodyRecord* existing = impl->FindBody(object);
    if (live == (existing != nullptr)) return;
    if (live) {
        impl->AddBody(object);
        impl->RebuildSubtree(object);
        return;
    }
    // Out of the table first, so the rebuilt colliders find the static body or a body further up.
    std::unique_ptr<BodyRecord> leaving = impl->TakeBody(*existing);
    impl->RebuildSubtree(object);
    impl->world.DestroyBody(leaving->body);
}

size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

// ---------------------------------------------------------------- components

void Collider2D::Refresh() {
    if (!fixtureData) return;
    PhysicsWorld& physics = World::Current().Physics();
    physics.RemoveCollider(*this);
    physics.AddCollider(*this);
}

void Collider2D::OnEnable() { World::Current().Physics().AddCollider(*this); }
void Collider2D::OnDisable() { World::Current().Physics().RemoveCollider(*this); }
void Rigidbody2D::OnEnable() { World::Current().Physics().BodyChanged(gameObject()); }
void Rigidbody2D::OnDisable() { World::Current().Physics().BodyChanged(gameObject()); }

void RegisterPhysicsComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("Collider2D")) return;  // registering again would orphan the built components' types
    registry.Register<Collider2D>("Collider2D")
        .Field("shape", &Collider2D::shape)
        .Field("size", &Collider2D::size)
        .Field("offset", &Collider2D::offset)
        .Field("radius", &Collider2D::radius)
        .Field("points", &Collider2D::points)
        .Field("loop", &Collider2D::loop)
        .Field("isTrigger", &Collider2D::isTrigger);
    registry.Register<Rigidbody2D>("Rigidbody2D").Field("kinematic", &Rigidbody2D::kinematic);
}

}  // namespace arc
