#pragma once
// Turns a collider's shape fields into Box2D fixtures. Internal to the physics world.
//
// Shapes are read from the collider's object as it stands now (world position, rotation and lossy
// scale, parents included) and written in the frame the body has now, so the body's transform must
// be current before a build. Parts that Box2D cannot hold (no area, points closer than Box2D's
// tolerance, too few points) are left out with a warning naming the object.
#include <vector>

#include <box2d/box2d.h>

#include "platform/Math.h"
#include "platform/Physics.h"

namespace arc::physics {

// Adds the fixtures of `collider` to `body`, each made from `base` (sensor flag, user data),
// and appends them to `out`.
void AddColliderFixtures(const Collider2D& collider, b2Body& body, const b2FixtureDef& base,
                         std::vector<b2Fixture*>& out);

// Splits a simple outline (either winding) into convex pieces of at most b2_maxPolygonVertices
// points each, counter-clockwise; a convex outline that fits comes back whole.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline);

}  // namespace arc::physics
