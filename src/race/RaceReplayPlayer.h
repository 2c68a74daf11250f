#pragma once
// Plays a recorded race (RaceReplay) through the real race scene, headless, and reports how it
// went: the lap (time, turns, flags) and the challenges it clears, or how the race ended.
//
// The player applies each recorded input in the frame before the fixed step it was recorded at,
// through the director's own guarded operations (RaceDirector::InterruptFlyover, RequestStop,
// SteerTo, RequestRestart, OnStartStopButtonPressed, OnQuitRaceConfirmed). Inputs after the
// recorded green light are placed at their distance from the green light of this run; the
// start press waits, if need be, until the start button is there. A race that has not ended
// after maxSteps fixed steps is a timeout.
//
//   arcrally replay FILE...   plays each and prints one JSON line for each (RunReplayTool):
//   {"course":"Palm Island 1","ending":"finished","lapTime":41.26,"turns":9,"flags":1,
//    "clearedChallenges":["challenge-1","challenge-3"],"steps":2613,"matchesRecording":true}
#include <cstdint>
#include <string>
#include <vector>

#include "race/RaceReplay.h"

namespace arc {

class HeadlessRace;
class IBackend;

// What a replay's inputs are played into: a race director's guarded operations, the same the
// player's own input goes through (the challenge director and the championship director).
class IReplayableRace {
public:
    virtual ~IReplayableRace() = default;
    virtual int64_t FixedStepCount() const = 0;
    virtual std::optional<int64_t> GreenLightStep() const = 0;
    // Before the start button is offered (the flyover; a final's replay of the others' times):
    // a recorded start press waits.
    virtual bool IsBeforeStartButton() const = 0;
    // "skip": cuts short what is being shown before the start.
    virtual void InterruptFlyover() = 0;
    // "start": the start button, only while it waits for the start.
    virtual void PressStartIfAwaiting() = 0;
    virtual void RequestStop() = 0;
    virtual void SteerTo(float turnValue) = 0;
    virtual void RequestRestart() = 0;
    virtual void OnQuitRaceConfirmed() = 0;
};

// Applies a replay's inputs, one fixed step at a time, to a race that runs them.
class ReplayPlayback {
public:
    explicit ReplayPlayback(const RaceReplay& replay);
    // Applies every input that is due before the next fixed step; false once the race is over.
    bool ApplyDueInputs(IReplayableRace& race);
    // A recorded quit was played.
    bool Quit() const { return quit; }

private:
    std::optional<int64_t> DueStep(const IReplayableRace& race, size_t index) const;
    void Apply(IReplayableRace& race, const ReplayEvent& e);

    static constexpr size_t NO_GREEN = static_cast<size_t>(-1);
    const RaceReplay& replay;
    size_t greenIndex = NO_GREEN;
    size_t next = 0;
    bool quit = false;
};

// The recording's own end (and lap time) matches how this run ended ("finished" with a time,
// "crashed", "quit"), or the recording has none.
bool ReplayEndingMatches(const RaceReplay& replay, const std::string& ending, float time);

struct ReplayOutcome {
    std::string course;
    // "finished", "crashed", "out of turns", "quit", "timeout", or "error" (with `error` saying why).
    std::string ending;
    float lapTime = -1.0f;  // finished only
    int turns = 0;
    int flags = 0;
    // Every challenge of the course whose conditions the lap meets, in catalogue order.
    std::vector<std::string> clearedChallenges;
    int64_t steps = 0;
    // The recording's own end (and lap time) is the same, or the recording has none.
    bool matchesRecording = true;
    std::string error;

    std::string ToJson() const;
};

class RaceReplayPlayer {
public:
    static constexpr int64_t DEFAULT_MAX_STEPS = 50 * 60 * 10;  // ten minutes of race

    // Loads the replay's course into the race and plays it to its end.
    static ReplayOutcome Play(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps = DEFAULT_MAX_STEPS);
    // The same on a race whose course is loaded already (its first frame has run).
    static ReplayOutcome PlayLoaded(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps = DEFAULT_MAX_STEPS);
};

// "arcrally replay FILE": needs the component types registered, the resource folders set and
// the data and config folders chosen (the race saves there, as a race does; the game services
// and analytics are stand-ins). Prints the outcome as one JSON line on standard output; returns
// 0 when the race ended as recorded, 1 when it ended otherwise, 2 when the replay could not be
// played. Many replays in one process share one headless backend: the images' sizes and the
// parsed scenes are then read once for all of them.
int RunReplayTool(const std::string& file, IBackend& backend);
int RunReplayTool(const std::string& file);
// The same for a replay read already.
int RunReplayTool(const RaceReplay& replay, IBackend& backend);

}  // namespace arc
