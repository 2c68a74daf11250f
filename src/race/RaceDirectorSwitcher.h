#pragma once
// The single meeting point between the course objects (and the input surface and quit popup)
// and whichever race director runs. Lives for the whole run; the race type is set by the scene
// switch before a race scene loads.
//
// Directors register themselves for their race type when their scene's objects are created
// (Awake) and unregister when destroyed; the switcher forwards every call to the director of
// the current race type, and does nothing when none is registered.
#include <optional>

#include "race/IRaceDirector.h"

namespace arc {

class RaceDirectorSwitcher {
public:
    enum class RaceType : int32_t { Challenge = 0, Championship = 1, Debug = 2, Tutorial = 3 };

    static RaceDirectorSwitcher& Instance();

    void SetChallengeRace() { currentRaceType = RaceType::Challenge; }
    void SetChampionshipRace() { currentRaceType = RaceType::Championship; }
    void SetDebugRace() { currentRaceType = RaceType::Debug; }
    void SetTutorialRace() { currentRaceType = RaceType::Tutorial; }
    RaceType CurrentRaceType() const { return currentRaceType; }

    void Register(RaceType type, IRaceDirector* director);
    void Unregister(IRaceDirector* director);

    void OnInputEvent();
    void OnCrashedIntoObstacle();
    void OnCrossedGoalLine();
    // Only the championship director counts midway gates.
    void OnCrossedMidwayPoint();
    // Nothing in a debug race.
    void OnQuitRaceConfirmed();
    void OnQuitRaceDeclined();
    // The challenge race answers from the current course of the catalogue; the others ask their director.
    CourseCarSetting GetCourseCarSetting() const;
    std::optional<CameraSetting> GetCourseCameraSetting() const;
    // -1: no race type overrides the arrow's length.
    float GetArrowLength() const { return -1.0f; }

    // Back to a new switcher (tests).
    static void Reset();

private:
    IRaceDirector* Current() const;
    RaceType currentRaceType = RaceType::Challenge;
    IRaceDirector* directors[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace arc
