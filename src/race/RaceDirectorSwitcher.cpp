/*
 * Passes race events and questions to the director registered for the current race type, through a
 * table with one slot per type. Some calls are filtered by race type first, and for a challenge
 * the course settings come from the catalogue instead of the director. The table holds plain
 * pointers that it does not own, so a director must unregister before it is destroyed.
 */
#include "race/RaceDirectorSwitcher.h"

#include <memory>

#include "courses/CourseHandler.h"

namespace arc {

namespace {
std::unique_ptr<RaceDirectorSwitcher>& Slot() {
    static std::unique_ptr<RaceDirectorSwitcher> instance;
    return instance;
}
}  // namespace

RaceDirectorSwitcher& RaceDirectorSwitcher::Instance() {
    if (!Slot()) Slot() = std::make_unique<RaceDirectorSwitcher>();
    return *Slot();
}

// Drops the registrations and the race type too; references obtained from Instance earlier are no
// longer valid.
void RaceDirectorSwitcher::Reset() { Slot().reset(); }

// The enum value is the index, so a new race type also needs a larger table. A later registration
// replaces the earlier one.
void RaceDirectorSwitcher::Register(RaceType type, IRaceDirector* director) {
    directors[static_cast<int>(type)] = director;
}

// Searches by pointer, so a director whose slot has been taken over does not remove its successor.
void RaceDirectorSwitcher::Unregister(IRaceDirector* director) {
    for (IRaceDirector*& d : directors)
        if (d == director) d = nullptr;
}

IRaceDirector* RaceDirectorSwitcher::Current() const { return directors[static_cast<int>(currentRaceType)]; }

void RaceDirectorSwitcher::OnInputEvent() {
    if (IRaceDirector* d = Current()) d->OnInputEvent();
}

void RaceDirectorSwitcher::OnCrashedIntoObstacle() {
    if (IRaceDirector* d = Current()) d->OnCrashedIntoObstacle();
}

void RaceDirectorSwitcher::OnCrossedGoalLine() {
    if (IRaceDirector* d = Current()) d->OnCrossedGoalLine();
}

void RaceDirectorSwitcher::OnCrossedMidwayPoint() {
    // Championship laps count midway gates; a challenge lap must pass its course's gate.
    if (currentRaceType != RaceType::Championship && currentRaceType != RaceType::Challenge) return;
    if (IRaceDirector* d = Current()) d->OnCrossedMidwayPoint();
}

void RaceDirectorSwitcher::OnQuitRaceConfirmed() {
    if (currentRaceType == RaceType::Debug) return;
    if (IRaceDirector* d = Current()) d->OnQuitRaceConfirmed();
}

void RaceDirectorSwitcher::OnQuitRaceDeclined() {
    if (currentRaceType == RaceType::Debug) return;
    if (IRaceDirector* d = Current()) d->OnQuitRaceDeclined();
}

CourseCarSetting RaceDirectorSwitcher::GetCourseCarSetting() const {
    // Read from the catalogue because a challenge director registers in Awake but fetches its
    // course only in Start; asked in between, it would give defaults.
    if (currentRaceType == RaceType::Challenge) {
        const auto course = CourseHandler::Instance().GetCurrentCourseData();
        return course ? course->carSetting : CourseCarSetting{};
    }
    if (IRaceDirector* d = Current()) return d->GetCourseCarSetting();
    return {};
}

std::optional<CameraSetting> RaceDirectorSwitcher::GetCourseCameraSetting() const {
    if (currentRaceType == RaceType::Challenge) {
        const auto course = CourseHandler::Instance().GetCurrentCourseData();
        return course ? course->cameraSetting : std::nullopt;
    }
    if (IRaceDirector* d = Current()) return d->GetCourseCameraSetting();
    return std::nullopt;
}

}  // namespace arc
