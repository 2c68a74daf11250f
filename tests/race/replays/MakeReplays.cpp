// Drives the Palm Island courses headless and records each lap as a replay
// (race_replay_maker OUTPUT_FOLDER). The recordings in this folder were made with it:
//   palm-island-N.replay              along the course's roads, by the route driver below
//   palm-island-N-fewest-turns.replay, palm-island-N-all-flags.replay
//                                     the steering scripts of PalmIslandTest.cpp (the course
//                                     scene's own proof that each course can be won), played
//                                     through the race director
//
// race_replay_maker --look FOLDER [REPLAYS] plays the replays of this folder (or of REPLAYS, e.g.
// tests/courses/replays) in a window on the test
// display (built with SDL only) and saves what the screen shows in the middle of each lap and on
// the result panel, as FOLDER/<replay>-race.png and -result.png, for looking at.
//
// The driver follows a route of road centre lines taken from the course scene (the ring, the
// cross road and its junctions). At every stop it picks the longest arc, tangent to the car's
// heading, that stays within a small distance of the route, steers to that arc's value and
// drives until the arc's end point is beside the car; then it stops again. The first leg is
// the straight start. Stops, steering and restarts go through the director's own operations,
// so the recorder writes exactly what a player could have done.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../RaceTestCourse.h"
#include "platform/Time.h"
#include "platform/WorldDrawing.h"
#include "race/RaceRecorder.h"
#include "race/RaceReplayPlayer.h"

#if ARC_BENCH_SDL
#include <filesystem>

#include "../../platform/sdl/SdlTestSupport.h"
#endif

namespace arc {
namespace {

using State = RaceDirector::CarState;

struct Piece {
    const char* object;
    Vec2 from;
    Vec2 to;
    bool forward;  // in the order of the path's points (the ring: counter-clockwise)
};

struct Course {
    const char* name;
    const char* file;
    std::vector<Piece> route;
};

std::vector<Vec2> Resampled(const std::vector<Vec2>& points, bool loop, float spacing) {
    std::vector<Vec2> out;
    const size_t n = points.size();
    const size_t segments = loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const int parts = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(a, b) / spacing)));
        for (int k = 0; k < parts; ++k) out.push_back(Vec2::Lerp(a, b, static_cast<float>(k) / parts));
    }
    if (!loop) out.push_back(points.back());
    return out;
}

size_t Nearest(const std::vector<Vec2>& points, Vec2 p) {
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (Vec2::Distance(points[i], p) < Vec2::Distance(points[best], p)) best = i;
    return best;
}

// The piece's points from `from` to `to` in its direction (a loop may wrap, and a piece that
// starts and ends at one place is the whole loop).
void AppendPiece(World& world, const Piece& piece, std::vector<Vec2>& route) {
    GameObject* object = world.Find(piece.object);
    const auto* path = object ? object->GetComponent<PathRenderer>() : nullptr;
    if (!path) {
        std::fprintf(stderr, "no path %s\n", piece.object);
        return;
    }
    std::vector<Vec2> world_points;
    for (Vec2 p : path->points) world_points.push_back(object->transform().TransformPoint(p));
    const std::vector<Vec2> points = Resampled(world_points, path->loop, 0.2f);
    const size_t n = points.size();
    size_t i = Nearest(points, piece.from);
    const size_t end = Nearest(points, piece.to);
    size_t guard = 0;
    do {
        route.push_back(points[i]);
        if (piece.forward)
            i = path->loop ? (i + 1) % n : std::min(i + 1, n - 1);
        else
            i = path->loop ? (i + n - 1) % n : (i == 0 ? 0 : i - 1);
    } while (i != end && ++guard < 2 * n);
    route.push_back(points[end]);
}

struct Pose {
    Vec2 p;
    Vec2 forward;
    Vec2 left;
};

Pose CarPose(World& world) {
    const Transform& t = world.Find("Car")->transform();
    const float phi = t.Rotation() * DEG_TO_RAD;
    return {t.Position().XY(), {-std::sin(phi), std::cos(phi)}, {-std::cos(phi), -std::sin(phi)}};
}

// Where the car is after `s` units on the arc of curvature k (positive: to the left).
Vec2 OnArc(const Pose& car, float k, float s) {
    if (std::fabs(k) < 1e-6f) return car.p + car.forward * s;
    return car.p + car.forward * (std::sin(k * s) / k) + car.left * ((1.0f - std::cos(k * s)) / k);
}

// The curvature the car drives for its steering value (CircleHelper's radius).
float CurvatureOf(float carTurn) {
    if (carTurn == 0.0f) return 0.0f;
    const float r = 1.0f / (std::fabs(carTurn) * 0.2f + 0.0001f) - 3.0f;
    return std::copysign(1.0f / r, carTurn);
}

class Driver {
public:
    static constexpr float TUBE = 0.7f;       // how far the car may stray from the route's centre
    static constexpr float LEG_END = 0.15f;   // how near it must be where a leg ends,
    static constexpr float LEG_END_ANGLE = 0.06f;  // and how well along the road (radians)
    static constexpr float SAMPLE = 0.2f;  // arc length between the points checked
    static constexpr float MAX_LEG = 45.0f;

    Driver(HeadlessRace& race, std::vector<Vec2> route, float speed)
        : race(race), route(std::move(route)), stepLength(speed * Time::FIXED_DELTA_TIME) {}

    bool Drive() {
        RaceDirector& director = *race.Director();
        race.Step(10);
        director.InterruptFlyover();
        while (director.carState == State::CourseOverview) race.Step();
        race.Step(15);
        director.OnStartStopButtonPressed();
        while (director.carState != State::Driving) race.Step();
        // The first leg is straight ahead, as the car starts.
        legEnd = director.FixedStepCount() + Reach(CarPose(race.GetWorld()), 0.0f).steps;
        return Follow(director);
    }

private:
    struct Plan {
        float carTurn = 0.0f;
        int64_t steps = 0;
        size_t reached = 0;
    };

    bool Follow(RaceDirector& director) {
        for (int frame = 0; frame < 50 * 600; ++frame) {
            if (director.carState == State::Finished) return true;
            if (director.carState == State::Crashed) return Fail("crashed");
            here = NearestAhead(CarPose(race.GetWorld()).p, here);
            if (director.FixedStepCount() >= legEnd) {
                if (director.turnsLeft == 0) return Fail("out of turns");
                Leg(director);
            }
            race.Step();
        }
        return Fail("timeout");
    }

    void Leg(RaceDirector& director) {
        const Pose car = CarPose(race.GetWorld());
        Plan best;
        // Legs that end on the route and along it; when none gets anywhere, looser ones.
        for (const float looseness : {1.0f, 2.5f, 6.0f}) {
            for (int i = -200; i <= 200; ++i) {
                const Plan plan = Reach(car, static_cast<float>(i) * 0.005f, looseness);
                if (plan.reached > best.reached) best = plan;
            }
            if (best.reached > here + 5) break;
        }
        if (std::getenv("ARC_REPLAY_DEBUG"))
            std::fprintf(stderr, "  leg at (%.2f, %.2f) route %zu -> %zu, turn %.3f, %lld steps\n", car.p.x, car.p.y, here,
                         best.reached, best.carTurn, static_cast<long long>(best.steps));
        director.RequestStop();
        race.Step(12);
        director.SteerTo(-best.carTurn);
        race.Step(12);
        director.RequestRestart();
        legEnd = director.FixedStepCount() + std::max<int64_t>(best.steps, 1);
    }

    // How far along the route one arc takes the car while it stays within the tube.
    Plan Reach(const Pose& car, float carTurn, float looseness = 1.0f) const {
        const float k = CurvatureOf(carTurn);
        Plan plan{carTurn, 0, here};
        size_t nearest = here;
        const float tube = std::max(TUBE, Vec2::Distance(route[here], car.p) + 0.3f);
        for (float s = SAMPLE; s <= MAX_LEG; s += SAMPLE) {
            const Vec2 p = OnArc(car, k, s);
            nearest = NearestAhead(p, nearest);
            const float off = Vec2::Distance(route[nearest], p);
            if (off > tube || nearest + 1 >= route.size()) break;
            if (nearest > plan.reached && off <= LEG_END * looseness &&
                HeadingError(car, k, s, nearest) <= LEG_END_ANGLE * looseness) {
                plan.reached = nearest;
                plan.steps = static_cast<int64_t>(s / stepLength);
            }
        }
        if (nearest + 1 >= route.size()) plan.steps = static_cast<int64_t>(MAX_LEG / stepLength);
        return plan;
    }

    // The angle between the car's heading after s on the arc and the road's direction there.
    float HeadingError(const Pose& car, float k, float s, size_t at) const {
        const Vec2 road = route[std::min(at + 1, route.size() - 1)] - route[at > 0 ? at - 1 : 0];
        const Vec2 heading = car.forward.Rotated(k * s * RAD_TO_DEG);
        const float cosine = Vec2::Dot(road, heading) / std::max(road.Length(), 1e-6f);
        return std::acos(std::min(1.0f, std::max(-1.0f, cosine)));
    }

    size_t NearestAhead(Vec2 p, size_t from) const {
        size_t best = from;
        const size_t lo = from > 10 ? from - 10 : 0;
        const size_t hi = std::min(route.size(), from + 40);
        for (size_t i = lo; i < hi; ++i)
            if (Vec2::Distance(route[i], p) < Vec2::Distance(route[best], p)) best = i;
        return best;
    }

    bool Fail(const char* why) {
        const Pose car = CarPose(race.GetWorld());
        std::fprintf(stderr, "  %s at (%.2f, %.2f), route point %zu of %zu\n", why, car.p.x, car.p.y, here, route.size());
        return false;
    }

    HeadlessRace& race;
    std::vector<Vec2> route;
    float stepLength;
    size_t here = 0;
    int64_t legEnd = 0;
};

// After `step` fixed steps from the green light: stop, steer to `turnValue`, go.
struct Command {
    int step;
    float turnValue;
};

struct Script {
    const char* course;
    const char* file;
    std::vector<Command> steering;
};

// Copied from PalmIslandTest.cpp.
const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = {
        {"Palm Island 1", "palm-island-1-fewest-turns.replay",
         {{97, -0.46f}, {197, -0.16f}, {366, -0.66f}, {428, 0.02f}, {626, -0.64f}, {694, 0.18f}, {787, -0.44f}, {978, 0.06f}}},
        {"Palm Island 1", "palm-island-1-all-flags.replay",
         {{97, -0.42f}, {256, 0.14f}, {341, -0.56f}, {431, -0.06f}, {632, -0.70f}, {677, 0.10f}, {799, -0.52f}, {926, -0.18f}}},
        {"Palm Island 2", "palm-island-2-fewest-turns.replay",
         {{90, 0.48f}, {181, 0.24f}, {356, -0.32f}, {414, 0.66f}, {480, 0.00f}, {680, 0.62f}, {754, 0.10f}, {878, 0.26f}}},
        {"Palm Island 2", "palm-island-2-all-flags.replay",
         {{90, 0.48f}, {181, 0.24f}, {356, -0.38f}, {410, 0.64f}, {484, -0.04f}, {653, 0.48f}, {763, 0.16f}, {899, 0.34f},
          {977, -0.36f}, {1012, 0.48f}}},
        {"Palm Island 3", "palm-island-3-fewest-turns.replay",
         {{160, 0.42f}, {230, -0.36f}, {495, -0.04f}, {610, -0.28f}, {812, -0.02f}, {963, 0.18f}, {1119, -0.54f},
          {1246, -0.06f}, {1486, -0.46f}}},
        {"Palm Island 3", "palm-island-3-all-flags.replay",
         {{128, 0.30f}, {212, -0.28f}, {359, -0.44f}, {474, 0.14f}, {572, -0.32f}, {727, -0.16f}, {910, 0.18f},
          {1099, -0.48f}, {1257, 0.02f}, {1429, -0.38f}}},
        {"Palm Island 4", "palm-island-4-fewest-turns.replay",
         {{82, 0.46f}, {202, -0.08f}, {348, 0.44f}, {524, -0.20f}, {683, 0.16f}, {843, 0.30f}, {963, 0.10f}, {1130, 0.50f},
          {1216, 0.20f}, {1322, -0.18f}}},
        {"Palm Island 4", "palm-island-4-all-flags.replay",
         {{82, 0.46f}, {178, 0.10f}, {398, 0.52f}, {510, -0.18f}, {681, 0.14f}, {806, 0.26f}, {967, 0.14f}, {1141, 0.52f},
          {1217, 0.16f}, {1355, -0.74f}, {1381, 0.14f}}},
        {"Palm Island 5", "palm-island-5-fewest-turns.replay",
         {{39, -0.50f}, {134, -0.02f}, {264, -0.62f}, {338, 0.00f}, {518, 0.60f}, {592, 0.12f}, {710, 0.26f}, {912, 0.00f},
          {1006, 0.44f}, {1140, 0.08f}, {1237, -0.04f}, {1298, 0.58f}, {1364, -0.06f}, {1540, -0.64f}, {1600, 0.24f},
          {1679, -0.46f}, {1841, 0.04f}}},
        {"Palm Island 5", "palm-island-5-all-flags.replay",
         {{39, -0.50f}, {115, -0.18f}, {281, -0.62f}, {341, 0.02f}, {501, 0.52f}, {593, 0.12f}, {735, 0.32f}, {870, 0.04f},
          {1028, 0.64f}, {1081, 0.22f}, {1206, -0.02f}, {1309, 0.78f}, {1352, -0.14f}, {1467, 0.14f}, {1536, -0.64f},
          {1601, 0.20f}, {1681, -0.46f}, {1836, 0.00f}}},
    };
    return scripts;
}

// The flyover cut short, the countdown, then each command at its step; true at the goal.
bool PlayScript(HeadlessRace& race, const Script& script) {
    RaceDirector& director = *race.Director();
    race.Simulate(10);
    director.InterruptFlyover();
    while (director.carState == State::CourseOverview) race.Simulate();
    race.Simulate(15);
    director.OnStartStopButtonPressed();
    while (director.carState != State::Driving) race.Simulate();
    const int64_t green = *director.GreenLightStep();
    size_t next = 0;
    for (int frame = 0; frame < 50 * 120 && director.carState == State::Driving; ++frame) {
        if (next < script.steering.size() && director.FixedStepCount() - green == script.steering[next].step) {
            director.RequestStop();
            director.SteerTo(script.steering[next++].turnValue);
            director.RequestRestart();
        }
        race.Simulate();
    }
    return director.carState == State::Finished;
}

const std::vector<Course>& Courses() {
    static const std::vector<Course> courses = {
        {"Palm Island 1", "palm-island-1.replay",
         {{"Ring", {-4, -27}, {14, -6.14f}, true},
          {"JunctionRightFromSouth", {14, -6.14f}, {9.86f, -2}, true},
          {"CrossRoad", {9.86f, -2}, {-11.86f, -2}, false},
          {"JunctionLeftToSouth", {-11.86f, -2}, {-16, -6.14f}, true},
          {"Ring", {-16, -6.14f}, {0, -27}, true}}},
        {"Palm Island 2", "palm-island-2.replay",
         {{"Ring", {2, 28}, {14, 2.14f}, false},
          {"JunctionRightFromNorth", {14, 2.14f}, {9.86f, -2}, true},
          {"CrossRoad", {9.86f, -2}, {-11.86f, -2}, false},
          {"JunctionLeftToNorth", {-11.86f, -2}, {-16, 2.14f}, true},
          {"Ring", {-16, 2.14f}, {6, 28}, false}}},
        {"Palm Island 3", "palm-island-3.replay",
         {{"Ring", {14, -12}, {14, -20}, true}, {"Ring", {14, -20}, {14, -8}, true}}},
        {"Palm Island 4", "palm-island-4.replay",
         {{"Ring", {14, -10}, {14, 4}, false}, {"Ring", {14, 4}, {14, -13}, false}}},
        {"Palm Island 5", "palm-island-5.replay",
         {{"Ring", {2, -27}, {14, -6.14f}, true},
          {"JunctionRightFromSouth", {14, -6.14f}, {9.86f, -2}, true},
          {"CrossRoad", {9.86f, -2}, {-11.86f, -2}, false},
          {"JunctionLeftToNorth", {-11.86f, -2}, {-16, 2.14f}, true},
          {"Ring", {-16, 2.14f}, {14, 2.14f}, false},
          {"JunctionRightFromNorth", {14, 2.14f}, {9.86f, -2}, true},
          {"CrossRoad", {9.86f, -2}, {-11.86f, -2}, false},
          {"JunctionLeftToSouth", {-11.86f, -2}, {-16, -6.14f}, true},
          {"Ring", {-16, -6.14f}, {5, -27}, true}}},
    };
    return courses;
}

int MakeAll(const std::string& folder) {
    int failures = 0;
    for (const Course& course : Courses()) {
        test::RaceWorld world("");
        CourseHandler::Reset();
        const std::string path = folder + "/" + course.file;
        RaceRecorder::RecordTo(path);
        if (!world.Load(course.name)) return 2;
        std::vector<Vec2> route;
        for (const Piece& piece : course.route) AppendPiece(world.race->GetWorld(), piece, route);
        const auto data = CourseHandler::Instance().GetCourseData(course.name);
        Driver driver(*world.race, route, data->carSetting.speed);
        const bool finished = driver.Drive();
        const RaceDirector& director = *world.race->Director();
        std::printf("%s: %s, %d turns, %d flags, lap %.2f\n", course.name, finished ? "finished" : "FAILED",
                    director.turnsPerformed, director.flagCounter,
                    director.FinishedLap() ? static_cast<double>(director.FinishedLap()->lapTime) : -1.0);
        failures += finished ? 0 : 1;
        world.race->Step();
        RaceRecorder::StopRecording();
    }
    for (const Script& script : Scripts()) {
        test::RaceWorld world("");
        CourseHandler::Reset();
        RaceRecorder::RecordTo(folder + "/" + script.file);
        if (!world.Load(script.course)) return 2;
        const bool finished = PlayScript(*world.race, script);
        const RaceDirector& director = *world.race->Director();
        std::printf("%s: %s, %d turns, %d flags, lap %.2f\n", script.file, finished ? "finished" : "FAILED",
                    director.turnsPerformed, director.flagCounter,
                    director.FinishedLap() ? static_cast<double>(director.FinishedLap()->lapTime) : -1.0);
        failures += finished ? 0 : 1;
        world.race->Step();
        RaceRecorder::StopRecording();
    }
    return failures == 0 ? 0 : 1;
}

#if ARC_BENCH_SDL
// Plays the lap to its middle, saves the screen, plays it to the end and saves the result panel
// once it has slid in.
int Look(const std::string& folder, const std::string& replays) {
    std::string why;
    auto window = testing::OpenTestWindow(540, 960, why);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", why.c_str());
        return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(replays)) {
        if (entry.path().extension() != ".replay") continue;
        const RaceReplay replay = RaceReplay::Load(entry.path().string());
        const std::string stem = folder + "/" + entry.path().stem().string();
        const int64_t middle = replay.Ending() ? replay.Ending()->step / 2 : 600;
        for (const bool whole : {false, true}) {
            test::RaceWorld world("");
            world.race.reset();
            CourseHandler::Reset();
            HeadlessRace race(*window);
            RaceReplayPlayer::Play(race, replay, whole ? RaceReplayPlayer::DEFAULT_MAX_STEPS : middle);
            if (whole) race.Step(40);  // the result panel slides in
            race.GetEngine().RequestScreenshot(stem + (whole ? "-result.png" : "-race.png"));
            race.Step();
        }
        std::printf("%s-race.png, %s-result.png\n", stem.c_str(), stem.c_str());
    }
    return 0;
}
#endif

}  // namespace
}  // namespace arc

int main(int argc, char** argv) {
#if ARC_BENCH_SDL
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--look")
        return arc::Look(argv[2], argc == 4 ? argv[3] : ARC_REPLAY_DIR);
#endif
    if (argc != 2) {
        std::fprintf(stderr, "usage: race_replay_maker OUTPUT_FOLDER | --look FOLDER [REPLAYS]\n");
        return 2;
    }
    return arc::MakeAll(argv[1]);
}
