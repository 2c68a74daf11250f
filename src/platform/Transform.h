#pragma once
// Position, rotation and scale of a game object relative to its parent.
//
// The engine is 2D: rotation is one angle in degrees about the axis out of the screen
// (counter-clockwise positive); z of the position orders nothing and is kept for the game's use
// (the race camera sits at z = -10). For UI objects the x and y of the local position follow from
// the object's RectTransform and its parent's rectangle.
#include "platform/Math.h"

namespace arc {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const;
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(float degrees) { localRotation += degrees; }

    // Local point of this object to world space and back (scale, then rotation, then position).
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // World direction of this object's local up (+y) axis.
    Vec2 Up() const;

    GameObject& gameObject() const { return owner; }
    Transform* Parent() const;

private:
    GameObject& owner;
    Vec3 localPosition;
    float localRotation = 0.0f;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace arc
