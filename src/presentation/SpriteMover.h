#pragma once
// Moves a scene object back and forth on the straight line between two corners, at `speed` world
// units per second of game time.
//
// minPos = (minX, minY, 0) and maxPos = (maxX, maxY, 0) are fixed when the object is created.
// Every frame the object heads for minPos while moveDirection < 0, else for maxPos, never
// overshooting; once it is within ARRIVED_DISTANCE of that corner it turns round (moveDirection
// becomes 1 at minPos, -1 at maxPos). It moves in the plane: its z stays as it is.
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class SpriteMover : public Component {
public:
    static constexpr float ARRIVED_DISTANCE = 0.1f;

    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    int moveDirection = 1;  // below 0: towards the minimum corner
    float speed = 1.0f;     // world units per second
    Vec3 minPos;
    Vec3 maxPos;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace arc
