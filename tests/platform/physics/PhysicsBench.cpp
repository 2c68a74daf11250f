// Cost of one fixed step of the collision world (Step + DispatchEvents): one car-sized moving
// sensor body driving a circle through a course of static shapes (boxes, circles, convex and
// concave polygons, a few chain walls; every fifth shape a trigger).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TestWorld.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace {
// Every C++ allocation in this program is counted, so a step that allocates shows up.
std::atomic<long> allocations{0};
}  // namespace

// These are the program's own allocation functions, so pairing new with free is right here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace arc {
namespace {

class Counter : public Component {
public:
    long heard = 0;

protected:
    void OnTriggerEnter(Collider2D&) override { ++heard; }
    void OnCollisionEnter(const Collision2D&) override { ++heard; }
};

constexpr int COLUMNS = 20;
constexpr float SPACING = 4.0f;
constexpr Vec2 TRACK_CENTRE{40.0f, 30.0f};
constexpr float TRACK_RADIUS = 20.0f;
constexpr float CAR_SPEED = 8.0f;  // world units per second

void ShapeFor(int i, Collider2D& c) {
    using S = Collider2D::Shape;
    const int kind = i % 10;
    c.isTrigger = i % 5 == 0;
    if (kind < 4) {
        c.size = {1.5f, 0.8f};
    } else if (kind < 7) {
        c.shape = S::Circle;
        c.radius = 0.7f;
    } else if (kind == 7) {
        c.shape = S::Polygon;
        c.points = {{0, -1}, {1, -0.3f}, {0.6f, 0.9f}, {-0.6f, 0.9f}, {-1, -0.3f}};
    } else if (kind == 8 || i % 30 != 9) {
        c.shape = S::Polygon;  // an L
        c.points = {{-1, -1}, {1, -1}, {1, -0.4f}, {-0.4f, -0.4f}, {-0.4f, 1}, {-1, 1}};
    } else {
        c.shape = S::Chain;
        c.loop = false;
        c.points = {{-1.5f, 0}, {-0.5f, 0.8f}, {0.5f, 0}, {1.5f, 0.8f}};
    }
}

void BuildCourse(World& world, int shapes) {
    for (int i = 0; i < shapes; ++i) {
        GameObject* o = world.CreateObject("Shape");
        o->transform().SetPosition({(static_cast<float>(i % COLUMNS) + 0.5f) * SPACING,
                                    (static_cast<float>(i / COLUMNS) + 0.5f) * SPACING, 0});
        o->transform().SetRotation(static_cast<float>(i * 37 % 360));
        o->AddComponent<Counter>();
        ShapeFor(i, *o->AddComponent<Collider2D>());
        o->GetComponent<Collider2D>()->Refresh();
    }
}

void PlaceOnTrack(GameObject& car, float angle) {
    car.transform().SetPosition(Vec3(TRACK_CENTRE + Vec2{std::cos(angle), std::sin(angle)} * TRACK_RADIUS));
    car.transform().SetRotation(angle * RAD_TO_DEG);  // heading along the circle
}

void FixedStep(benchmark::State& state) {
    test::TestEngine t;
    World& world = t.world();
    world.CreateScene("course");
    BuildCourse(world, static_cast<int>(state.range(0)));
    GameObject* car = world.CreateObject("Car");
    car->AddComponent<Rigidbody2D>();
    auto* heard = car->AddComponent<Counter>();
    car->AddComponent<Collider2D>()->size = {0.6f, 1.0f};
    car->GetComponent<Collider2D>()->Refresh();

    PhysicsWorld& physics = world.Physics();
    const float turnPerStep = CAR_SPEED * Time::FIXED_DELTA_TIME / TRACK_RADIUS;
    float angle = 0.0f;
    for (int lap = 0; lap < 2; ++lap)  // warm Box2D's pools for every place of the track
        for (float a = 0.0f; a < 2.0f * PI; a += turnPerStep) {
            PlaceOnTrack(*car, a);
            physics.Step(Time::FIXED_DELTA_TIME);
            physics.DispatchEvents();
        }
    const long heardBefore = heard->heard;
    const long allocationsBefore = allocations.load();
    for (auto _ : state) {
        angle += turnPerStep;
        if (angle > 2.0f * PI) angle -= 2.0f * PI;
        PlaceOnTrack(*car, angle);
        physics.Step(Time::FIXED_DELTA_TIME);
        physics.DispatchEvents();
    }
    state.counters["car events/step"] =
        benchmark::Counter(static_cast<double>(heard->heard - heardBefore), benchmark::Counter::kAvgIterations);
    state.counters["allocations/step"] =
        benchmark::Counter(static_cast<double>(allocations.load() - allocationsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FixedStep)->Arg(0)->Arg(300);

}  // namespace
}  // namespace arc
