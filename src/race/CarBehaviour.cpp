#include "race/CarBehaviour.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Trig.h"
#include "race/CircleHelper.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

namespace {
constexpr float CAR_PI = 3.14159265f;
constexpr float TWO_PI = 6.2831855f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr float SHADOW_OFFSET = 0.05f;
constexpr size_t SHADOW_CHILD = 1;

// Rotations are read back as angles in [0, 360), so that endless circling does not wear away
// the precision of the heading.
float Normalized(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its first argument: -30 stays -30 there and becomes 330 here.
    if (d < 0.0f) d += 360.0f;
    return d;
}
}  // namespace

void CarBehaviour::Start() { SetCarToStartPosition(); }

void CarBehaviour::CarPaused() { isPaused = true; }

void CarBehaviour::CarUnpaused() { isPaused = false; }

void CarBehaviour::CarGo(float /*radialSpeed*/, float newTurn) {
    if (newTurn != 0.0f) {
        radius = CircleHelper::CalculateRadiusFromTurnValue(newTurn);
        circumference = TWO_PI * radius;
        if (Sign(newTurn) != Sign(lastTurn)) radians = radians + CAR_PI;
        lastTurn = newTurn;
        imaginaryX = radius * trig::Cos(radians);
        imaginaryY = radius * trig::Sin(radians);
    }
    turn = newTurn;
    isPaused = false;
}

void CarBehaviour::SetCarToStartPosition() {
    const CourseCarSetting setting = RaceDirectorSwitcher::Instance().GetCourseCarSetting();
    radians = setting.startRotation * CAR_PI / 180.0f;
    // The tutorial may restart with a turn set; a right turn then begins on the opposite side.
    if (turn < 0.0f) radians = CAR_PI;
    // Keeps a following CarGo with the same sign from adding another half turn.
    if (turn != 0.0f) lastTurn = turn;
    SetCircle(CircleHelper::CalculateRadiusFromTurnValue(turn));
    isPaused = true;
    if (setting.speed > 0.0f) radialSpeed = setting.speed;
    transform().SetPosition({setting.startX, setting.startY, 0.0f});
    // Cleared first because RotateBy adds to the present heading, which a restart would otherwise
    // carry over.
    transform().SetRotation(0.0f);
    RotateBy(setting.startRotation);
    UpdateCarShadow();
}

void CarBehaviour::SetCircle(float newRadius) {
    radius = newRadius;
    circumference = TWO_PI * radius;
    imaginaryX = radius * trig::Cos(radians);
    imaginaryY = radius * trig::Sin(radians);
}

void CarBehaviour::RotateBy(float degrees) { transform().SetRotation(Normalized(transform().Rotation() + degrees)); }

void CarBehaviour::FixedUpdate() {
    if (isPaused) return;
    const float d = Time::FixedDeltaTime() * radialSpeed;
    const Vec2 displacement = turn != 0.0f ? StepOnCircle(d) : StepStraight(d);
    const Vec3 p = transform().Position();
    transform().SetPosition({p.x + displacement.x, p.y + displacement.y, 0.0f});
    UpdateCarShadow();
}

Vec2 CarBehaviour::StepOnCircle(float d) {
    const float s = Sign(turn);
    const float delta = d / circumference * 2.0f * CAR_PI;
    radians = radians + delta * s;
    const float x = radius * trig::Cos(radians);
    const float y = radius * trig::Sin(radians);
    RotateBy(delta * s * DEGREES_PER_RADIAN);
    const Vec2 displacement{x - imaginaryX, y - imaginaryY};
    imaginaryX = x;
    imaginaryY = y;
    return displacement;
}

Vec2 CarBehaviour::StepStraight(float d) const {
    const float phi = transform().Rotation() * DEG_TO_RAD;
    return {-d * trig::Sin(phi), d * trig::Cos(phi)};
}

void CarBehaviour::UpdateCarShadow() {
    GameObject* shadow = gameObject().Child(SHADOW_CHILD);
    if (!shadow) return;
    const float a = transform().Rotation() * DEG_TO_RAD;
    const float c = trig::Cos(a);
    const float s = trig::Sin(a);
    shadow->transform().SetLocalPosition({SHADOW_OFFSET * (c - s), SHADOW_OFFSET * (-c - s), 0.0f});
}

}  // namespace arc
