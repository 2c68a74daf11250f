/*
 * Steps the object towards one of two corners each frame and flips the direction on arrival.
 */
#include "presentation/SpriteMover.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace arc {

void SpriteMover::Awake() {
    minPos = {minX, minY, 0.0f};
    maxPos = {maxX, maxY, 0.0f};
}

void SpriteMover::Update() {
    const bool towardsMin = moveDirection < 0;
    const Vec3 target = towardsMin ? minPos : maxPos;
    const Vec3 now = transform().Position();
    // The object's own z goes into the target, so neither the step nor the distance check involves
    // depth.
    const Vec3 flatTarget{target.x, target.y, now.z};
    const Vec3 next = Vec3::MoveTowards(now, flatTarget, speed * Time::DeltaTime());
    transform().SetPosition(next);
    if (Vec3::Distance(next, flatTarget) < ARRIVED_DISTANCE) moveDirection = towardsMin ? 1 : -1;
}

}  // namespace arc
