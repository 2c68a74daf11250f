#pragma once
// The real race scene of one course, headless, held at the green light so that the solver can
// try arcs from any moment of a lap it has driven before.
//
// The race is loaded and started as a player would (flyover skipped, start pressed, countdown
// run). At the green light the probe takes the race director's place in RaceDirectorSwitcher
// and the flags' report, so that crashes, the goal and flags come to the probe and the race
// itself never ends; the car, its CarBehaviour motion, the physics world and the course's own
// collision shapes stay the game's. A moment of a lap is a CarState: the car's transform and
// CarBehaviour fields and the flags collected so far. Restore puts the car back into such a
// moment, standing, and runs one frame so that the physics world forgets the last try's touches;
// Drive then starts it as the director's restart would (CarGo with the negated steering value)
// and runs frames until the car crashes, reaches the goal, or the caller has seen enough.
//
// The final plans are never judged here: PlanRecording drives them through the real director.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace arc {

class CarBehaviour;
class Collider2D;
class GameObject;
class HeadlessRace;

namespace solver {

struct CarState {
    Vec3 position;
    float rotation = 0.0f;  // local rotation, degrees
    float turn = 0.0f;
    float lastTurn = 0.0f;
    float radians = 0.0f;
    float radius = 0.0f;
    float circumference = 0.0f;
    float imaginaryX = 0.0f;
    float imaginaryY = 0.0f;
    uint32_t flags = 0;   // bit i: flag i of the course's set collected
    uint32_t passed = 0;  // bit w: waypoint w of the lap passed (ProbeRace::Waypoints)

    Vec2 Position() const { return {position.x, position.y}; }
    // The car's forward direction (a heading of 0 drives up the screen).
    Vec2 Forward() const;
};

enum class Ending { None, Crash, Goal };

class ProbeRace {
public:
    ProbeRace();
    ~ProbeRace();
    ProbeRace(const ProbeRace&) = delete;
    ProbeRace& operator=(const ProbeRace&) = delete;

    // Loads the course and runs it to the green light. False with the reason when it cannot.
    bool Load(const std::string& course, std::string& error);

    // The car at the green light (it drives straight from here, costing no turn).
    const CarState& Green() const { return green; }
    int FlagCount() const { return static_cast<int>(flagColliders.size()); }
    // Where the flags and the course's finish line are, and the solid shapes of the course.
    const std::vector<Vec2>& FlagPositions() const { return flagPositions; }
    // The places a lap passes: the catalogue's flyover points (the camera's tour of the course,
    // passed within WAYPOINT_RADIUS) and the course's own midway gate "MidwayPoint<k>" when
    // the scene has one. A plan that reaches the finish line without them has not driven a lap.
    static constexpr float WAYPOINT_RADIUS = 3.5f;
    const std::vector<Vec2>& Waypoints() const { return waypointPositions; }
    uint32_t AllWaypoints() const { return (1u << gates.size()) - 1u; }
    HeadlessRace& Race() { return *race; }
    float StepLength() const;

    // Drives from `from`: the root leg goes on straight as at the green light (first = true),
    // any other leg restarts with the player's steering value `turnValue`. After every frame
    // `after(state, step)` is told the car's state; returning false ends the leg there. The
    // answer is how the leg ended (None: the caller ended it, or maxSteps passed).
    Ending Drive(const CarState& from, bool first, float turnValue, int maxSteps,
                 const std::function<bool(const CarState&, int)>& after);

    // The car's state now (after Drive: where its leg ended, the crash or goal frame included).
    CarState Capture() const;

    // As the championship race counts laps: the finish line ends a leg only once the lap passed
    // every waypoint (the midway gate among them); earlier crossings are driven through. Heats of
    // several laps need it, for the car crosses the line it has just crossed.
    bool goalNeedsWaypoints = false;

    // Counters of the work done, for the report.
    int64_t framesRun = 0;
    int64_t legsDriven = 0;

private:
    void Restore(const CarState& state);
    static void FlagReported();

    std::unique_ptr<HeadlessRace> race;
    std::unique_ptr<class ProbeDirector> probe;
    CarBehaviour* car = nullptr;
    GameObject* carObject = nullptr;
    std::vector<Collider2D*> flagColliders;
    std::vector<Vec2> flagPositions;
    struct Gate {
        Vec2 centre, across, through;  // unit axes of the gate's box
        float halfAcross = 0, halfThrough = 0;  // a box; halfThrough 0: a circle of radius halfAcross
    };
    std::vector<Gate> gates;
    std::vector<Vec2> waypointPositions;
    uint32_t passed = 0;
    uint32_t liveFlags = 0;  // the flags whose trigger is on now (bit i)
    CarState green;
};

}  // namespace solver
}  // namespace arc
