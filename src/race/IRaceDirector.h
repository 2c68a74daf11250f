#pragma once
// What every race director (challenge, championship, debug, tutorial) answers to. The course
// objects, the input surface and the quit popup reach the running director only through
// RaceDirectorSwitcher, which forwards to the director registered for the current race type.
#include <optional>

#include "courses/CourseData.h"

namespace arc {

class IRaceDirector {
public:
    virtual ~IRaceDirector() = default;

    // A pointer down, up or drag on the input surface, or a change of a virtual button or axis.
    virtual void OnInputEvent() = 0;
    virtual void OnCrashedIntoObstacle() = 0;
    virtual void OnCrossedGoalLine() = 0;
    virtual void OnCrossedMidwayPoint() {}
    virtual void OnQuitRaceConfirmed() {}
    virtual void OnQuitRaceDeclined() {}
    // The car's start pose and speed, and the camera's start and bounds, for this race.
    virtual CourseCarSetting GetCourseCarSetting() const = 0;
    virtual std::optional<CameraSetting> GetCourseCameraSetting() const = 0;
};

}  // namespace arc
