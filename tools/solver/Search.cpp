#include "Search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>

namespace arc::solver {

namespace {
// How far ahead of the car the guide looks, so that a car facing the wrong way or a wall
// counts as further from the goal.
constexpr float LOOK_AHEAD = 1.5f;
// In the distance unit of the guide's fields. Facing straight away in the open adds about 2 *
// LOOK_AHEAD = 3, so a blocked view counts as worse than a wrong heading.
constexpr float BLOCKED_PENALTY = 8.0f;
// A leg ends once its estimate is this many frames worse than its best moment.
constexpr double DRIFT_FRAMES = 60.0;
// The steering values tried from every stop state (refined between the best two).
constexpr float STEERING[] = {0.0f,   0.05f,  -0.05f, 0.1f,  -0.1f,  0.16f, -0.16f, 0.24f, -0.24f, 0.34f,
                              -0.34f, 0.46f,  -0.46f, 0.62f, -0.62f, 0.8f,  -0.8f,  1.0f,  -1.0f};
// Stop states taken from a leg: its best moment and some before it (room to turn).
constexpr int EARLIER[] = {0, 12, 30, 60};
}  // namespace

int Lap::FlagCount() const { return std::popcount(flags); }

// Guide::Flag is read with the index of this list, so the guide must have been built from the same
// places in the same order: flags, then waypoints. Both race and guide are kept by reference and
// must outlive the search.
Search::Search(ProbeRace& race, const Guide& guide, SearchSettings settings, int maxTurns)
    : race(race), guide(guide), settings(settings), maxTurns(maxTurns), stepLength(race.StepLength()),
      started(std::chrono::steady_clock::now()) {
    std::vector<Vec2> places = race.FlagPositions();
    flagItems = static_cast<int>(places.size());
    places.insert(places.end(), race.Waypoints().begin(), race.Waypoints().end());
    // The table holds items * 2^items floats, 14 * 16384 = 229376 at this cap. Waypoints come last
    // in the list, so they are the first to drop out of the estimate.
    items = std::min<int>(static_cast<int>(places.size()), 14);
    for (int i = 0; i < items; ++i) itemFields.push_back(&guide.Flag(static_cast<size_t>(i)));
    auto near = [&](const Field& f, int i) {
        const float radius = i < flagItems ? 0.5f : ProbeRace::WAYPOINT_RADIUS * 0.8f;
        return f.MinNear(places[static_cast<size_t>(i)], radius);
    };
    const uint32_t sets = 1u << items;
    tail.assign(static_cast<size_t>(items), std::vector<float>(sets, Field::UNREACHABLE));
    // Rising order matters: taking j out of a set gives a smaller number, whose entries are
    // already filled. Set 6 (items 1 and 2) reads sets 4 and 2.
    for (uint32_t set = 0; set < sets; ++set)
        for (int i = 0; i < items; ++i) {
            if (set & (1u << i)) continue;
            float best = set == 0 ? near(guide.Goal(), i) : Field::UNREACHABLE;
            for (int j = 0; j < items; ++j)
                if (set & (1u << j))
                    best = std::min(best, near(*itemFields[static_cast<size_t>(j)], i) +
                                              tail[static_cast<size_t>(j)][set & ~(1u << j)]);
            tail[static_cast<size_t>(i)][set] = best;
        }
}

bool Search::OutOfTime() const {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return elapsed > settings.budgetSeconds;
}

uint32_t Search::ItemsOpen(const CarState& s, uint32_t required) const {
    uint32_t open = 0;
    for (int i = 0; i < items; ++i) {
        // Waypoints stay open until passed, whatever is required; a flag is open only if required
        // and not yet collected. With 3 flags, item 4 is bit 1 of passed.
        const bool needed = i >= flagItems ? (s.passed & (1u << (i - flagItems))) == 0 : (required & ~s.flags & (1u << i)) != 0;
        if (needed) open |= 1u << i;
    }
    return open;
}

float Search::Remaining(const CarState& s, uint32_t required) const {
    const uint32_t open = ItemsOpen(s, required);
    auto way = [&](Vec2 at) {
        if (!open) return guide.Goal().At(at);
        float best = Field::UNREACHABLE;
        for (int i = 0; i < items; ++i)
            if (open & (1u << i)) {
                best = std::min(best, itemFields[static_cast<size_t>(i)]->At(at) + tail[static_cast<size_t>(i)][open & ~(1u << i)]);
            }
        return best;
    };
    const Vec2 p = s.Position();
    const float here = way(p);
    const float ahead = way(p + s.Forward() * LOOK_AHEAD);
    if (ahead >= Field::UNREACHABLE) return here + BLOCKED_PENALTY;
    // Driving to the point ahead costs LOOK_AHEAD itself. From 20 units away, facing the goal
    // gives 18.5 + 1.5 = 20 and facing away gives 21.5 + 1.5 = 23.
    return std::max(here, ahead + LOOK_AHEAD);
}

double Search::Estimate(const CarState& s, int steps, uint32_t required) const {
    return steps + Remaining(s, required) / stepLength;
}

// Follows the parent links back to the opening leg, then reverses them. Index 0 of the chain is
// that opening leg, which no stop precedes, so the stops start at 1.
Plan Search::PlanOf(int record) const {
    std::vector<int> chain;
    for (int r = record; r >= 0; r = records[static_cast<size_t>(r)].parent) chain.push_back(r);
    std::reverse(chain.begin(), chain.end());
    Plan plan;
    for (size_t i = 1; i < chain.size(); ++i) {
        const LegRecord& r = records[static_cast<size_t>(chain[i])];
        plan.stops.push_back({r.drive, r.steer});
    }
    return plan;
}

void Search::DriveLeg(int parentRecord, int parentDrive, const CarState& from, int stepsBefore, int level, bool first, float steer,
                      uint32_t required, std::vector<Leg>& out, double* quality) {
    Leg leg;
    leg.states.reserve(128);
    leg.states.push_back(from);
    double best = Estimate(from, stepsBefore, required);
    const Ending ending = race.Drive(from, first, steer, settings.maxLeg, [&](const CarState& s, int step) {
        leg.states.push_back(s);
        const double est = Estimate(s, stepsBefore + step, required);
        best = std::min(best, est);
        return est <= best + DRIFT_FRAMES;
    });
    const int driven = static_cast<int>(leg.states.size()) - 1;
    LegRecord record{parentRecord, parentDrive, steer, level, stepsBefore};
    if (quality) *quality = best;
    if (ending == Ending::Crash) {
        // Compared before the loop below lowers bestRemaining; afterwards a crash at the nearest
        // point would no longer count as nearer.
        const CarState end = race.Capture();
        if (Remaining(end, 0) < bestRemaining) crashPlace = end.Position();
    }
    for (const CarState& s : leg.states) {
        // Required flags are left out (0), so that runs with different flags measure progress on
        // one scale.
        const float r = Remaining(s, 0);
        if (r < bestRemaining) {
            bestRemaining = r;
            bestPlace = s.Position();
        }
    }
    records.push_back(record);
    leg.record = static_cast<int>(records.size()) - 1;
    if (ending == Ending::Goal) {
        const CarState end = race.Capture();
        Lap lap;
        lap.plan = PlanOf(leg.record);
        lap.steps = stepsBefore + driven + 1;
        lap.flags = end.flags;
        if ((end.passed & race.AllWaypoints()) != race.AllWaypoints() || !guide.CrossesForwards(end.Position(), end.Forward())) {
            if (backwards.empty() || lap.steps < backwards[0].steps) backwards = {lap};
            return;
        }
        laps.push_back(std::move(lap));
        bestRemaining = 0.0f;
        return;
    }
    if (driven >= settings.minDrive) out.push_back(std::move(leg));
}

void Search::Run(Mode mode, uint32_t required, int turnLimit) {
    turnLimit = std::min(turnLimit, maxTurns);
    std::vector<Leg> legs;
    if (start) {
        // The car stands where the lap begins: its first restart (a turn) picks the steering.
        records.push_back(LegRecord{-1, 0, 0.0f, 0, 0});
        Leg standing;
        standing.record = static_cast<int>(records.size()) - 1;
        standing.states.push_back(*start);
        legs.push_back(std::move(standing));
    } else {
        DriveLeg(-1, 0, race.Green(), 0, 0, true, 0.0f, required, legs, nullptr);
    }
    auto bestLapSteps = [&]() {
        int best = 1 << 30;
        for (const Lap& lap : laps)
            if ((lap.flags & required) == required && lap.Turns() <= turnLimit) best = std::min(best, lap.steps);
        return best;
    };
    for (int level = 0; level < turnLimit && !legs.empty() && !OutOfTime(); ++level) {
        const double bound = mode == Mode::Time ? bestLapSteps() : 1e18;
        std::vector<StopState> candidates;
        for (size_t li = 0; li < legs.size(); ++li) {
            const Leg& leg = legs[li];
            const LegRecord& record = records[static_cast<size_t>(leg.record)];
            const int last = static_cast<int>(leg.states.size()) - 1;
            int bestJ = -1;
            double bestScore = 1e18;
            std::vector<StopState> all(static_cast<size_t>(last + 1));
            // A lap begun standing chooses its steering at once.
            const int firstStop = record.parent < 0 && start ? 0 : settings.minDrive;
            for (int j = firstStop; j <= last; ++j) {
                const CarState& s = leg.states[static_cast<size_t>(j)];
                StopState c{static_cast<int>(li), j, 0, Remaining(s, required) / stepLength, 0};
                c.est = record.stepsBefore + j + c.remaining;
                c.score = mode == Mode::Time ? c.est + 0.1 * c.remaining : c.remaining + 0.1 * (record.stepsBefore + j);
                all[static_cast<size_t>(j)] = c;
                if (c.score < bestScore) {
                    bestScore = c.score;
                    bestJ = j;
                }
            }
            if (bestJ < 0) continue;
            for (const int back : EARLIER) {
                const int j = bestJ - back;
                if (j < firstStop) break;
                if (all[static_cast<size_t>(j)].est < bound) candidates.push_back(all[static_cast<size_t>(j)]);
            }
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const StopState& a, const StopState& b) { return a.score < b.score; });
        // The beam: the best stop state per place, heading and flags.
        std::map<std::tuple<int, int, int, uint32_t>, bool> seen;
        std::vector<StopState> beam;
        for (const StopState& c : candidates) {
            if (static_cast<int>(beam.size()) >= settings.beam) break;
            const CarState& s = legs[static_cast<size_t>(c.leg)].states[static_cast<size_t>(c.j)];
            float heading = std::fmod(s.rotation, 360.0f);
            if (heading < 0) heading += 360.0f;
            const auto key = std::make_tuple(static_cast<int>(std::floor(s.position.x / 0.75f)),
                                             static_cast<int>(std::floor(s.position.y / 0.75f)),
                                             static_cast<int>(heading / 15.0f), (s.flags & required) | (s.passed << 16));
            if (seen.count(key)) continue;
            seen[key] = true;
            beam.push_back(c);
        }
        std::vector<Leg> next;
        const size_t lapsBefore = laps.size();
        for (const StopState& c : beam) {
            if (OutOfTime()) break;
            const Leg& leg = legs[static_cast<size_t>(c.leg)];
            const LegRecord parent = records[static_cast<size_t>(leg.record)];
            const CarState from = leg.states[static_cast<size_t>(c.j)];
            const int stepsBefore = parent.stepsBefore + c.j;
            auto drive = [&](float steer) {
                double quality = 1e18;
                DriveLeg(leg.record, c.j, from, stepsBefore, level + 1, false, steer, required, next, &quality);
                return quality;
            };
            std::vector<std::pair<double, float>> tried;
            for (const float steer : STEERING) tried.push_back({drive(steer), steer});
            std::sort(tried.begin(), tried.end());
            // Between the best value and its neighbours on the grid.
            const float bestSteer = tried[0].second;
            float below = -1.0f, above = 1.0f;
            for (const float v : STEERING) {
                if (v < bestSteer) below = std::max(below, v);
                if (v > bestSteer) above = std::min(above, v);
            }
            if (below < bestSteer) drive((below + bestSteer) * 0.5f);
            if (above > bestSteer) drive((above + bestSteer) * 0.5f);
        }
        legs = std::move(next);
        if (mode == Mode::Turns) {
            bool reached = false;
            for (size_t i = lapsBefore; i < laps.size(); ++i)
                if ((laps[i].flags & required) == required) reached = true;
            if (reached) break;
        }
    }
}

}  // namespace arc::solver
