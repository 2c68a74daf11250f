#include "HeatSolve.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "Guide.h"
#include "ProbeRace.h"
#include "championship/ChampionshipHeatReplay.h"
#include "championship/ChampionshipRaceDirector.h"
#include "courses/CourseHandler.h"
#include "race/CourseFlyoverHandler.h"
#include "race/RaceHeadless.h"
#include "race/RaceRecorder.h"

namespace arc::solver {

namespace {
using State = ChampionshipRaceDirector::CarState;
constexpr int MAX_FRAMES = 50 * 60 * 15;
// Frames the car drives on past the finish line before it stops for the next lap.
constexpr int PAST_LINE = 20;
// Chains of laps kept from one lap to the next, and laps of each search tried on a chain.
constexpr size_t CHAINS = 3;
constexpr int LAPS_PER_CHAIN = 3;

// Drives a lap's plan from `from` in the probe to its finish line; the car's state there.
std::optional<CarState> DriveToGoal(ProbeRace& race, const CarState& from, const Plan& plan, int& finalLegFrames) {
    CarState at = from;
    bool first = true;
    float steer = 0.0f;
    for (const Stop& stop : plan.stops) {
        // A lap begun standing restarts at once.
        if (stop.drive == 0 && first) {
            first = false;
            steer = stop.steer;
            continue;
        }
        const Ending e = race.Drive(at, first, steer, stop.drive, [&](const CarState&, int step) { return step < stop.drive; });
        if (e != Ending::None) return std::nullopt;
        at = race.Capture();
        first = false;
        steer = stop.steer;
    }
    int frames = 0;
    const Ending e = race.Drive(at, first, steer, 3000, [&](const CarState&, int step) {
        frames = step;
        return true;
    });
    if (e != Ending::Goal) return std::nullopt;
    finalLegFrames = frames + 1;
    return race.Capture();
}
}  // namespace

bool SolveLaps(const std::string& course, int laps, int turnsPerLap, const SearchSettings& settings, double lapBudgetSeconds,
               std::vector<HeatPlan>& prefixes, std::string& error) {
    const auto data = CourseHandler::Instance().GetCourseData(course);
    if (!data) {
        error = "no course named '" + course + "'";
        return false;
    }
    CourseFlyoverHandler::Reset();
    ProbeRace race;
    if (!race.Load(course, error)) return false;
    race.goalNeedsWaypoints = true;
    Guide guide;
    std::vector<Vec2> places = race.FlagPositions();
    std::vector<float> radii(places.size(), 0.5f);
    places.insert(places.end(), race.Waypoints().begin(), race.Waypoints().end());
    radii.resize(places.size(), ProbeRace::WAYPOINT_RADIUS * 0.8f);
    if (!guide.Build(race.Race().GetWorld(), data->finishlineObjectName.value_or(""), places, radii, race.Green().Position(), error))
        return false;


    // A few chains of laps are kept, the fastest first: the fastest first lap may end on an arc
    // that makes the next lap slow.
    struct Chain {
        HeatPlan heat;
        CarState start;
        int carried = 0;  // frames from the last restart to the line, where the next lap begins
    };
    std::vector<Chain> chains(1);
    chains[0].start = race.Green();
    for (int lap = 1; lap <= laps; ++lap) {
        std::vector<Chain> next;
        for (const Chain& chain : chains) {
            SearchSettings lapSettings = settings;
            lapSettings.budgetSeconds = lapBudgetSeconds;
            Search search(race, guide, lapSettings, turnsPerLap);
            if (lap > 1) search.StartStoppedAt(chain.start);
            search.Run(Search::Mode::Time, 0, turnsPerLap);
            if (search.Laps().empty()) search.Run(Search::Mode::Turns, 0, turnsPerLap);
            std::vector<Lap> found = search.Laps();
            std::sort(found.begin(), found.end(), [](const Lap& a, const Lap& b) {
                return std::make_pair(a.steps, a.Turns()) < std::make_pair(b.steps, b.Turns());
            });
            // The fastest laps, and the laps that end nearest the green light's place (the next
            // lap begins best where the first began).
            struct Ended {
                const Lap* lap;
                CarState goal;
                int finalLeg;
                float offLine;
            };
            std::vector<Ended> ended;
            for (size_t i = 0; i < found.size() && ended.size() < 24; ++i) {
                if (i > 0 && found[i].steps == found[i - 1].steps && found[i].Turns() == found[i - 1].Turns()) continue;
                int finalLeg = 0;
                const std::optional<CarState> goal = DriveToGoal(race, chain.start, found[i].plan, finalLeg);
                if (goal) ended.push_back({&found[i], *goal, finalLeg, Vec2::Distance(goal->Position(), race.Green().Position())});
            }
            std::vector<const Ended*> tried;
            for (size_t i = 0; i < ended.size() && static_cast<int>(i) < LAPS_PER_CHAIN; ++i) tried.push_back(&ended[i]);
            std::vector<const Ended*> nearest;
            for (const Ended& e : ended) nearest.push_back(&e);
            std::sort(nearest.begin(), nearest.end(), [](const Ended* a, const Ended* b) { return a->offLine < b->offLine; });
            for (size_t i = 0; i < nearest.size() && static_cast<int>(i) < LAPS_PER_CHAIN; ++i)
                if (std::find(tried.begin(), tried.end(), nearest[i]) == tried.end()) tried.push_back(nearest[i]);
            for (const Ended* e : tried) {
                Chain c = chain;
                for (size_t k = 0; k < e->lap->plan.stops.size(); ++k) {
                    Stop stop = e->lap->plan.stops[k];
                    if (k == 0) stop.drive += c.carried;
                    c.heat.plan.stops.push_back(stop);
                }
                c.carried = e->lap->plan.stops.empty() ? c.carried + e->finalLeg : e->finalLeg;
                c.heat.steps += e->lap->steps;
                c.heat.lapSteps.push_back(e->lap->steps);
                if (lap < laps) {
                    // The car is stopped just beyond the line, clear of it, where the next lap
                    // begins as the first began at the green light: standing past the line.
                    int past = PAST_LINE;
                    while (past > 0 && race.Drive(e->goal, true, 0.0f, past, [past](const CarState&, int step) {
                                           return step < past;
                                       }) == Ending::Crash)
                        past /= 2;
                    if (past == 0) continue;
                    c.start = race.Capture();
                    c.start.passed = 0;
                    c.carried += past;
                    c.heat.steps += past;
                }
                next.push_back(c);
            }
        }
        if (next.empty()) {
            error = "lap " + std::to_string(lap) + " of " + course + " was not found";
            return false;
        }
        std::sort(next.begin(), next.end(), [](const Chain& a, const Chain& b) { return a.heat.steps < b.heat.steps; });
        if (next.size() > CHAINS) next.resize(CHAINS);
        prefixes.push_back(next.front().heat);
        chains = std::move(next);
    }
    return true;
}

RecordedHeat RecordHeat(const ReplayHeat& heat, const Plan& plan, int pauseFrames) {
    RecordedHeat out;
    std::optional<RaceReplay> made;
    RaceRecorder::RecordInto([&made](const RaceReplay& r) { made = r; });
    {
        CourseFlyoverHandler::Reset();
        HeadlessRace race;
        std::string error;
        if (!ChampionshipHeatReplay::PrepareHeat(heat, error) || !ChampionshipHeatReplay::LoadHeat(race, error)) {
            out.ending = "error: " + error;
            RaceRecorder::StopRecording();
            return out;
        }
        ChampionshipRaceDirector& director = *ChampionshipRaceDirector::Instance();
        race.Simulate(5);
        director.InterruptFlyover();
        for (int i = 0; i < MAX_FRAMES && director.carState != State::AwaitingPlayerStart; ++i) {
            race.Simulate();
            if (director.carState == State::PrePlayerResults) director.InterruptFlyover();
        }
        race.Simulate(5);
        director.PressStartIfAwaiting();
        for (int i = 0; i < MAX_FRAMES && director.carState != State::Driving; ++i) race.Simulate();
        auto over = [&director] { return director.HasRegisteredResult(); };
        for (const Stop& stop : plan.stops) {
            for (int i = 0; i < stop.drive && !over(); ++i) race.Simulate();
            if (over()) break;
            director.RequestStop();
            race.Simulate(std::max(1, pauseFrames));
            director.SteerTo(stop.steer);
            director.RequestRestart();
        }
        for (int i = 0; i < MAX_FRAMES && !over(); ++i) race.Simulate();
        out.turns = director.turnsPerformed;
        using Ending = ChampionshipRaceDirector::HeatEnding;
        out.ending = director.GetHeatEnding() == Ending::Finished ? "finished"
                     : director.GetHeatEnding() == Ending::Crashed ? "crashed"
                                                                   : "timeout";
        out.heatTime = director.roundedLapTime;
        race.Simulate();
    }
    RaceRecorder::StopRecording();
    if (!made) return out;
    out.replay = *made;
    CourseFlyoverHandler::Reset();
    HeadlessRace again;
    const HeatOutcome replayed = ChampionshipHeatReplay::Play(again, out.replay);
    out.replayed = replayed.ToJson();
    out.confirmed = out.ending == "finished" && replayed.ending == "finished" && replayed.matchesRecording &&
                    replayed.heatTime == out.heatTime && replayed.turns == out.turns;
    return out;
}

}  // namespace arc::solver
