// Placeholder until the Box2D world lands; replaced wholesale.
#include "platform/Physics.h"

namespace arc {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchEvents() {}
void PhysicsWorld::AddCollider(Collider2D&) {}
void PhysicsWorld::RemoveCollider(Collider2D&) {}
void PhysicsWorld::BodyChanged(GameObject&) {}
size_t PhysicsWorld::ColliderCount() const { return 0; }
void Collider2D::Refresh() {}
void Collider2D::OnEnable() {}
void Collider2D::OnDisable() {}
void Rigidbody2D::OnEnable() {}
void Rigidbody2D::OnDisable() {}
}  // namespace arc
