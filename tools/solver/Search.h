#pragma once
// The solver's search: beam search over legs, one level per turn.
//
// A leg is what the car drives after the green light (level 0, free) or after a restart (each
// costs a turn): it is driven through the real race (ProbeRace) until the car crashes, reaches
// the goal, or clearly drifts off. A stop state is a moment of a leg where the player may stop;
// each level picks the most promising stop states of all its legs (a beam, kept varied by
// place, heading and flags) and tries a grid of steering values from each, refined between the
// best two. Promise is the guide's estimate: the time driven so far plus the shortest way left
// (through the flags the run must collect, in the order of the lap, then to the finish line),
// looked at from a little ahead of the car so that its heading counts. A run either seeks time
// (Mode::Time) or progress per turn (Mode::Turns); every leg that reaches the goal, in any run,
// is kept as a lap.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "Guide.h"
#include "ProbeRace.h"

namespace arc::solver {

// One stop of a plan: drive `drive` frames after the last (re)start, stop, steer to `steer`, go.
struct Stop {
    int drive = 0;
    float steer = 0.0f;
};

struct Plan {
    std::vector<Stop> stops;
    int Turns() const { return static_cast<int>(stops.size()); }
};

// A lap the search found: its driving frames (an estimate of the lap time), turns and flags.
struct Lap {
    Plan plan;
    int steps = 0;
    uint32_t flags = 0;
    int Turns() const { return plan.Turns(); }
    int FlagCount() const;
};

struct SearchSettings {
    int beam = 24;
    int minDrive = 10;           // frames a leg drives at least before the next stop
    int maxLeg = 600;            // frames a leg may drive
    double budgetSeconds = 60;   // all runs of one course together
};

class Search {
public:
    enum class Mode { Time, Turns };

    Search(ProbeRace& race, const Guide& guide, SearchSettings settings, int maxTurns);

    // Later runs start with the car standing in this state (stopped on the finish line of an
    // earlier lap of a heat) instead of at the green light: the first restart, a turn, picks the
    // steering. Laps count their steps from it; their first stop drives 0 frames.
    void StartStoppedAt(const CarState& state) { start = state; }

    // One run: legs up to `turnLimit` turns; `required` are the flags its estimate leads through.
    // In Mode::Turns the run ends at the first level that reaches the goal.
    void Run(Mode mode, uint32_t required, int turnLimit);

    const std::vector<Lap>& Laps() const { return laps; }
    // The fastest plan that reached the finish line without driving the lap: from its far side,
    // or round its end without passing the midway gate (not a lap of the course;
    // the race counts it all the same), if any.
    const std::vector<Lap>& Backwards() const { return backwards; }
    bool OutOfTime() const;
    // The furthest the car got (least way left to the goal) and where, when no lap was found.
    float BestRemaining() const { return bestRemaining; }
    Vec2 BestPlace() const { return bestPlace; }
    Vec2 CrashPlace() const { return crashPlace; }

private:
    struct LegRecord {
        int parent = -1;  // index of the leg it leaves from
        int drive = 0;    // frames of the parent leg before the stop
        float steer = 0.0f;
        int level = 0;
        int stepsBefore = 0;  // driving frames before this leg
    };
    struct Leg {
        int record = 0;
        std::vector<CarState> states;  // states[j]: after j frames of the leg
    };
    struct StopState {
        int leg = 0;  // index into the level's legs
        int j = 0;
        double score = 0;
        double remaining = 0;
        double est = 0;
    };

    float Remaining(const CarState& s, uint32_t required) const;
    double Estimate(const CarState& s, int steps, uint32_t required) const;
    // Drives one leg; keeps it (and its lap) unless it ends at once.
    void DriveLeg(int parentRecord, int parentDrive, const CarState& from, int stepsBefore, int level, bool first, float steer,
                  uint32_t required, std::vector<Leg>& out, double* quality);
    Plan PlanOf(int record) const;

    ProbeRace& race;
    std::optional<CarState> start;
    const Guide& guide;
    SearchSettings settings;
    int maxTurns;
    float stepLength;
    std::vector<LegRecord> records;
    std::vector<Lap> laps;
    std::vector<Lap> backwards;
    // The places a lap must pass, for the guide's estimate: the flags (item i = flag i) and the
    // waypoints of the lap (ProbeRace::Waypoints), with
    // the shortest tour from each item through any set of the others to the goal.
    int items = 0;
    int flagItems = 0;  // items [0, flagItems) are flags, the rest waypoints
    std::vector<const Field*> itemFields;
    std::vector<std::vector<float>> tail;  // tail[i][set]: from item i through `set` to the goal
    uint32_t ItemsOpen(const CarState& s, uint32_t required) const;
    std::chrono::steady_clock::time_point started;
    float bestRemaining = 1e9f;
    Vec2 bestPlace;
    Vec2 crashPlace;
};

}  // namespace arc::solver
