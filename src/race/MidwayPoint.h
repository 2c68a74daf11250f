#pragma once
// The half-way gate of a lap: a trigger area across the track. A body entering it is reported
// through RaceDirectorSwitcher::OnCrossedMidwayPoint: a championship lap, and a challenge lap on
// a course that names its gate, is complete when the finish line follows a midway gate.
#include "platform/Component.h"

namespace arc {

class MidwayPoint : public Component {
protected:
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace arc
