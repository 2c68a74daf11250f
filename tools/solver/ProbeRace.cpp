#include "ProbeRace.h"

#include <cmath>

#include "courses/CourseHandler.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "race/CarBehaviour.h"
#include "race/FlagController.h"
#include "race/IRaceDirector.h"
#include "race/MidwayPoint.h"
#include "race/RaceDirector.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceHeadless.h"

namespace arc::solver {

namespace {
using State = RaceDirector::CarState;
// What the probe heard in the last frame (the flags report through a plain function).
int flagReports = 0;
}  // namespace

Vec2 CarState::Forward() const {
    const float phi = rotation * DEG_TO_RAD;
    return {-std::sin(phi), std::cos(phi)};
}

// Stands in for the challenge director once the light is green: hears the crash and the goal.
class ProbeDirector : public IRaceDirector {
public:
    void OnInputEvent() override {}
    void OnCrashedIntoObstacle() override {
        // The first report wins, so a crash followed by a touch of the line in the same frame
        // stays a crash.
        if (ending == Ending::None) ending = Ending::Crash;
    }
    void OnCrossedGoalLine() override {
        if (ending == Ending::None) ending = Ending::Goal;
    }
    CourseCarSetting GetCourseCarSetting() const override {
        const auto course = CourseHandler::Instance().GetCurrentCourseData();
        return course ? course->carSetting : CourseCarSetting{};
    }
    std::optional<CameraSetting> GetCourseCameraSetting() const override { return std::nullopt; }

    Ending ending = Ending::None;
};

ProbeRace::ProbeRace() = default;

ProbeRace::~ProbeRace() {
    // The switcher and the static callback outlive this object, so both are detached first. The
    // race is then torn down while the probe object still exists.
    if (probe) RaceDirectorSwitcher::Instance().Unregister(probe.get());
    FlagController::onFlagCollected = nullptr;
    race.reset();
}

void ProbeRace::FlagReported() { ++flagReports; }

float ProbeRace::StepLength() const { return car ? car->radialSpeed * Time::FIXED_DELTA_TIME : 0.1f; }

bool ProbeRace::Load(const std::string& course, std::string& error) {
    race = std::make_unique<HeadlessRace>();
    if (!race->Load(course, error)) return false;
    RaceDirector* director = race->Director();
    if (!director) {
        error = "the race scene has no race director";
        return false;
    }
    race->Simulate(5);
    director->InterruptFlyover();
    for (int i = 0; i < 50 * 120 && director->carState == State::CourseOverview; ++i) race->Simulate();
    race->Simulate(5);
    director->OnStartStopButtonPressed();
    for (int i = 0; i < 50 * 60 && director->carState != State::Driving; ++i) race->Simulate();
    if (director->carState != State::Driving) {
        error = "the race never reached the green light";
        return false;
    }
    carObject = race->GetWorld().Find("Car");
    car = carObject ? carObject->GetComponent<CarBehaviour>() : nullptr;
    if (!car) {
        error = "the race has no car";
        return false;
    }
    // The course's own flag set (the director switched the others off).
    const auto data = CourseHandler::Instance().GetCurrentCourseData();
    GameObject* flags = race->GetWorld().Find("Flags");
    GameObject* set = flags && data && data->flagObjectName ? flags->FindChild(*data->flagObjectName) : nullptr;
    if (set) {
        std::vector<FlagController*> controllers;
        set->GetComponentsInChildren<FlagController>(controllers);
        for (FlagController* f : controllers) {
            Collider2D* area = f->GetComponent<Collider2D>();
            // A skipped flag adds to neither list, so index i means the same flag in both and is
            // its bit in CarState::flags.
            if (!area || flagColliders.size() >= 15) continue;
            flagColliders.push_back(area);
            flagPositions.push_back(f->transform().TransformPoint(area->offset));
        }
    }
    // The waypoints: the flyover points, and the midway gate "MidwayPoint<k>" of "<title> <k>".
    for (const Vec3 p : data ? data->flyoverPoints : std::vector<Vec3>{}) {
        if (gates.size() >= 12) break;
        Gate g;
        g.centre = {p.x, p.y};
        // halfThrough stays 0, which makes Drive test this gate as a circle.
        g.halfAcross = WAYPOINT_RADIUS;
        gates.push_back(g);
        waypointPositions.push_back(g.centre);
    }
    {
        // Takes the text after the last space: a course named "Harbour 3" looks for
        // "MidwayPoint3". Without a space rfind gives npos, npos + 1 wraps to 0, and the whole
        // name is used.
        const std::string suffix = course.substr(course.rfind(' ') + 1);
        std::vector<MidwayPoint*> named;
        race->GetWorld().ForEachLiveComponent([&](Component& c) {
            if (auto* m = dynamic_cast<MidwayPoint*>(&c); m && m->IsActiveAndEnabled())
                if (m->gameObject().Name() == "MidwayPoint" + suffix) named.push_back(m);
        });
        for (MidwayPoint* m : named) {
            const Collider2D* area = m->GetComponent<Collider2D>();
            if (!area) continue;
            const Transform& t = m->transform();
            Gate g;
            g.centre = t.TransformPoint(area->offset);
            // Transforming a step of one local unit gives each axis with the object's rotation and
            // scale in it. The length is the scale: a size.x of 4 at scale 1.5 gives a halfAcross
            // of 3.
            const Vec2 ax = t.TransformPoint(area->offset + Vec2{1.0f, 0.0f}) - g.centre;
            const Vec2 ay = t.TransformPoint(area->offset + Vec2{0.0f, 1.0f}) - g.centre;
            g.across = ax * (1.0f / std::max(ax.Length(), 1e-6f));
            g.through = ay * (1.0f / std::max(ay.Length(), 1e-6f));
            // The car counts as through once its centre is within half its length of the area.
            g.halfAcross = area->size.x * ax.Length() * 0.5f;
            g.halfThrough = area->size.y * ay.Length() * 0.5f + 0.48f;
            gates.push_back(g);
            waypointPositions.push_back(g.centre);
        }
    }
    liveFlags = (1u << flagColliders.size()) - 1u;

    // From here on the crash, the goal and the flags come to the probe.
    probe = std::make_unique<ProbeDirector>();
    RaceDirectorSwitcher::Instance().Register(RaceDirectorSwitcher::RaceType::Challenge, probe.get());
    FlagController::onFlagCollected = &ProbeRace::FlagReported;
    passed = 0;
    // Captured after `passed` is cleared, since the state copies it.
    green = Capture();
    return true;
}

CarState ProbeRace::Capture() const {
    CarState s;
    s.position = car->transform().LocalPosition();
    s.rotation = car->transform().LocalRotation();
    s.turn = car->turn;
    s.lastTurn = car->lastTurn;
    s.radians = car->radians;
    s.radius = car->radius;
    s.circumference = car->circumference;
    s.imaginaryX = car->imaginaryX;
    s.imaginaryY = car->imaginaryY;
    s.passed = passed;
    // A collected flag is one whose collider is off: with flags 0 and 2 off the bits are 1 + 4 =
    // 5.
    s.flags = 0;
    for (size_t i = 0; i < flagColliders.size(); ++i)
        if (!flagColliders[i]->Enabled()) s.flags |= 1u << i;
    return s;
}

void ProbeRace::Restore(const CarState& s) {
    car->transform().SetLocalPosition(s.position);
    car->transform().SetLocalRotation(s.rotation);
    car->turn = s.turn;
    car->lastTurn = s.lastTurn;
    car->radians = s.radians;
    car->radius = s.radius;
    car->circumference = s.circumference;
    car->imaginaryX = s.imaginaryX;
    car->imaginaryY = s.imaginaryY;
    // The car has to stand still during the settling frame below; Drive sets it going again
    // afterwards.
    car->isPaused = true;
    car->UpdateCarShadow();
    passed = s.passed;
    for (size_t i = 0; i < flagColliders.size(); ++i) {
        const bool on = (s.flags & (1u << i)) == 0;
        if (flagColliders[i]->Enabled() != on) flagColliders[i]->SetEnabled(on);
    }
    // One frame standing there: the physics world ends the touches of the last try.
    probe->ending = Ending::None;
    race->Simulate();
    ++framesRun;
    // The settling frame may itself report an old touch, and the probe keeps the first ending it
    // hears, so without this second clearing the next leg could end at once.
    probe->ending = Ending::None;
    flagReports = 0;
}

Ending ProbeRace::Drive(const CarState& from, bool first, float turnValue, int maxSteps,
                        const std::function<bool(const CarState&, int)>& after) {
    Restore(from);
    ++legsDriven;
    if (first) {
        car->CarUnpaused();
    } else {
        // As the director restarts the car: the steering value clamped, the car told its negation.
        const float value = std::fmax(-1.0f, std::fmin(1.0f, turnValue));
        car->CarGo(0.0f, -value);
    }
    for (int step = 1; step <= maxSteps; ++step) {
        race->Simulate();
        ++framesRun;
        const Vec3 p = car->transform().Position();
        for (size_t i = 0; i < gates.size(); ++i) {
            if (passed & (1u << i)) continue;
            const Gate& g = gates[i];
            const Vec2 d = Vec2{p.x, p.y} - g.centre;
            const bool inside = g.halfThrough > 0.0f ? std::fabs(Vec2::Dot(d, g.across)) <= g.halfAcross &&
                                                           std::fabs(Vec2::Dot(d, g.through)) <= g.halfThrough
                                                     : d.Length() <= g.halfAcross;
            if (inside) passed |= 1u << i;
        }
        if (probe->ending == Ending::Goal && goalNeedsWaypoints && (passed & AllWaypoints()) != AllWaypoints())
            probe->ending = Ending::None;
        if (probe->ending != Ending::None) return probe->ending;
        if (!after(Capture(), step)) return Ending::None;
    }
    return Ending::None;
}

}  // namespace arc::solver
