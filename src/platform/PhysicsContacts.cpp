/*
 * Reduces Box2D's contacts per fixture to touches per pair of colliders. BeginContact and
 * EndContact count the contacts of a pair, and an event is stored when the count starts. Events
 * gather until they are cleared, while touches carry over from step to step.
 */
#include "platform/PhysicsContacts.h"

#include <functional>
#include <utility>

namespace arc::physics {

namespace {
const ColliderRecord* RecordOf(b2Fixture* fixture) {
    return reinterpret_cast<const ColliderRecord*>(fixture->GetUserData().pointer);
}

// Pairs are kept in one order so (a, b) and (b, a) are the same touch.
std::pair<const ColliderRecord*, const ColliderRecord*> Ordered(b2Contact* contact) {
    const ColliderRecord* a = RecordOf(contact->GetFixtureA());
    const ColliderRecord* b = RecordOf(contact->GetFixtureB());
    // std::less gives a total order even for unrelated pointers, which plain < does not promise.
    if (std::less<const ColliderRecord*>()(b, a)) std::swap(a, b);
    return {a, b};
}
}  // namespace

ContactRecorder::ContactRecorder() {
    touches.reserve(RESERVED);
    events.reserve(RESERVED);
}

ContactRecorder::Touch* ContactRecorder::Find(const ColliderRecord* a, const ColliderRecord* b) {
    for (Touch& t : touches)
        if (t.a == a && t.b == b) return &t;
    return nullptr;
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    const auto [a, b] = Ordered(contact);
    if (!a || !b) return;
    if (Touch* t = Find(a, b)) {
        ++t->contacts;
        return;
    }
    touches.push_back({a, b, 1});
    const ContactKind kind = a->isTrigger || b->isTrigger ? ContactKind::Trigger : ContactKind::Collision;
    // Handles are stored, not record pointers, since a listener may free a collider before its
    // event's turn comes.
    events.push_back({kind, a->self, b->self});
}

void ContactRecorder::EndContact(b2Contact* contact) {
    const auto [a, b] = Ordered(contact);
    Touch* t = Find(a, b);
    // Contacts that BeginContact passed over have no touch to find.
    if (!t || --t->contacts > 0) return;
    *t = touches.back();
    touches.pop_back();
}

}  // namespace arc::physics
