/*
 * Converts positions, rotations and scales between an object's own space and world space by
 * recursing up the parent chain, with no cached results. For an object with a RectTransform, x and
 * y come from its placed rectangle and not the stored field, so the conversions read
 * LocalPosition().
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace arc {

Transform* Transform::Parent() const {
    GameObject* p = owner.Parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::LocalPosition() const {
    if (const RectTransform* r = owner.rectTransform()) {
        const Vec2 p = r->PlaceIn(r->ParentRect()).pivotPosition;
        return {p.x, p.y, localPosition.z};
    }
    return localPosition;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (RectTransform* r = owner.rectTransform()) {
        // Move the anchored position by the change, so the rectangle keeps its size.
        const Vec3 now = LocalPosition();
        r->anchoredPosition += Vec2{p.x - now.x, p.y - now.y};
    }
    // With a RectTransform, only z of this stored value is read back.
    localPosition = p;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    const Vec3 lp = LocalPosition();
    // Scale 2, rotation 90 and position (5, 0) take local (1, 0) to (2, 0), then (0, 2), then (5,
    // 2).
    const Vec2 inParent = Vec2{local.x * localScale.x, local.y * localScale.y}.Rotated(localRotation) + lp.XY();
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    const Transform* p = Parent();
    const Vec2 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vec2 d = (inParent - LocalPosition().XY()).Rotated(-localRotation);
    // An axis scaled to 0 cannot be inverted, so it yields 0 instead of dividing by zero.
    return {localScale.x != 0 ? d.x / localScale.x : 0.0f, localScale.y != 0 ? d.y / localScale.y : 0.0f};
}

Vec3 Transform::Position() const {
    const Transform* p = Parent();
    const Vec3 lp = LocalPosition();
    if (!p) return lp;
    const Vec2 w = p->TransformPoint(lp.XY());
    // Depth only adds up along the chain; parent scale and rotation leave it alone.
    return {w.x, w.y, p->Position().z + lp.z};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = Parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    const Vec2 local = p->InverseTransformPoint(world.XY());
    SetLocalPosition({local.x, local.y, world.z - p->Position().z});
}

float Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? p->Rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = Parent();
    localRotation = p ? worldDegrees - p->Rotation() : worldDegrees;
}

Vec2 Transform::LossyScale() const {
    const Transform* p = Parent();
    const Vec2 own{localScale.x, localScale.y};
    // Multiplied per axis, ignoring rotations between the levels.
    return p ? own.Scaled(p->LossyScale()) : own;
}

Vec2 Transform::Up() const { return Vec2{0.0f, 1.0f}.Rotated(Rotation()); }

}  // namespace arc
