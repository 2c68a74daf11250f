#pragma once
// A solid obstacle of a course (palm, rock, tyre stack, barrier, water edge). Placed on the
// object that holds the obstacle's solid Collider2D: every contact of the car with it is
// reported to the running director through RaceDirectorSwitcher::OnCrashedIntoObstacle. The
// director decides what a crash means (after the goal it means nothing).
#include "platform/Component.h"

namespace arc {

class CrashCollider : public Component {
protected:
    void OnCollisionEnter(const Collision2D& collision) override;
};

}  // namespace arc
