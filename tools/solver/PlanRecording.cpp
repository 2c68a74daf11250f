/*
 * Drives one plan through the full race and returns both how that drive ended and how its replay
 * ended. RecordPlan installs a recording callback, loads the course, waits for the car to be
 * driving, works through the plan's stops, and then lets the car run until it finishes, crashes or
 * the frame limit is reached. The replay is played only after the first race is gone, in a second
 * one of its own.
 */
#include "PlanRecording.h"

#include <optional>

#include "race/RaceDirector.h"
#include "race/RaceHeadless.h"
#include "race/RaceRecorder.h"

namespace arc::solver {

namespace {
using State = RaceDirector::CarState;
constexpr int MAX_FRAMES = 50 * 60 * 10;
}  // namespace

// The lap times are compared exactly, without a tolerance, so a replay that drifts even slightly
// is not confirmed.
bool RecordedLap::Confirmed() const {
    return recorded.ending == "finished" && replayed.ending == "finished" && replayed.matchesRecording &&
           replayed.lapTime == recorded.lapTime && replayed.turns == recorded.turns && replayed.flags == recorded.flags;
}

RecordedLap RecordPlan(const std::string& course, const Plan& plan, int pauseFrames) {
    RecordedLap out;
    out.recorded.course = course;
    std::optional<RaceReplay> made;
    RaceRecorder::RecordInto([&made](const RaceReplay& r) { made = r; });
    {
        HeadlessRace race;
        if (!race.Load(course, out.recorded.error)) {
            out.recorded.ending = "error";
            RaceRecorder::StopRecording();
            return out;
        }
        RaceDirector& director = *race.Director();
        race.Simulate(5);
        director.InterruptFlyover();
        for (int i = 0; i < MAX_FRAMES && director.carState == State::CourseOverview; ++i) race.Simulate();
        race.Simulate(5);
        director.OnStartStopButtonPressed();
        for (int i = 0; i < MAX_FRAMES && director.carState != State::Driving; ++i) race.Simulate();
        auto over = [&director] { return director.carState == State::Finished || director.carState == State::Crashed; };
        for (const Stop& stop : plan.stops) {
            // A crash or finish can cut a leg short; the remaining stops are then dropped.
            for (int i = 0; i < stop.drive && !over(); ++i) race.Simulate();
            if (over()) break;
            director.RequestStop();
            // At least one frame passes between the stop and the restart, even when pauseFrames is
            // 0.
            race.Simulate(std::max(1, pauseFrames));
            director.SteerTo(stop.steer);
            director.RequestRestart();
        }
        for (int i = 0; i < MAX_FRAMES && !over(); ++i) race.Simulate();
        out.recorded.turns = director.turnsPerformed;
        out.recorded.flags = director.flagCounter;
        out.recorded.steps = director.FixedStepCount();
        if (director.carState == State::Finished && director.FinishedLap()) {
            out.recorded.ending = "finished";
            out.recorded.lapTime = director.FinishedLap()->lapTime;
        } else {
            out.recorded.ending = director.carState == State::Crashed ? "crashed" : "timeout";
        }
        race.Simulate();  // the recorder hands its replay over once the race has ended
    }
    RaceRecorder::StopRecording();
    if (!made) return out;
    out.replay = *made;
    HeadlessRace again;
    out.replayed = RaceReplayPlayer::Play(again, out.replay);
    return out;
}

}  // namespace arc::solver
