#pragma once
// Building blocks of the physics tests: a listener that writes down what it hears, a driver that
// moves its object every fixed step, and a course of objects with colliders.
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace arc::test {

// Writes "<own object> trigger <other object>" or "<own object> contact <other object> (own
// <object of its own collider>)" for every event it gets.
class Listener : public Component {
public:
    explicit Listener(std::vector<std::string>& log) : log(log) {}

protected:
    void OnTriggerEnter(Collider2D& other) override {
        log.push_back(gameObject().Name() + " trigger " + other.gameObject().Name());
    }
    void OnCollisionEnter(const Collision2D& c) override {
        log.push_back(gameObject().Name() + " contact " + c.collider->gameObject().Name() + " (own " +
                      c.otherCollider->gameObject().Name() + ")");
    }

private:
    std::vector<std::string>& log;
};

// Moves its object by a constant velocity each fixed step, as the car's own code does.
class Driver : public Component {
public:
    Vec2 velocity;

protected:
    void FixedUpdate() override { transform().Translate(Vec3(velocity * Time::FixedDeltaTime())); }
};

struct Course {
    TestEngine t;
    std::vector<std::string> log;

    Course() { t.world().CreateScene("course"); }

    // An object at a place with a listening component and a collider set up by `shape`.
    template <class Fn>
    GameObject* Add(const std::string& name, Vec2 at, Fn shape, GameObject* parent = nullptr) {
        GameObject* o = t.world().CreateObject(name, parent);
        o->transform().SetPosition(Vec3(at));
        o->AddComponent<Listener>(log);
        Collider2D* c = o->AddComponent<Collider2D>();
        shape(*c);
        c->Refresh();
        return o;
    }
    GameObject* AddBox(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        return Add(name, at, [&](Collider2D& c) {
            c.size = size;
            c.isTrigger = trigger;
        });
    }
    // A moving body with a square collider.
    GameObject* AddCar(Vec2 at, float side = 1.0f) {
        GameObject* car = AddBox("Car", at, {side, side});
        car->AddComponent<Rigidbody2D>();
        return car;
    }
    void Place(GameObject* o, Vec2 at) { o->transform().SetPosition(Vec3(at)); }
    // One frame that owes exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) t.Frame(Time::FIXED_DELTA_TIME);
    }
};

}  // namespace arc::test
