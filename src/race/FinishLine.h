#pragma once
// The goal line of a course: a trigger area across the track, one per child of the course
// scene's "FinishLines" group (the director keeps only the course's own one active). A body
// entering it is reported through RaceDirectorSwitcher::OnCrossedGoalLine; the car is the only
// moving body, so nothing about the other body is checked.
#include "platform/Component.h"

namespace arc {

class FinishLine : public Component {
protected:
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace arc
