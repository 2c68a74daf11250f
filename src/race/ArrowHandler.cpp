#include "race/ArrowHandler.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Trig.h"
#include "race/CircleHelper.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

namespace {
constexpr float TWO_PI = 6.2831855f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr float PART_ROTATION = 90.0f;  // a part pointing along the arrow's local +y
constexpr Vec3 NORMAL_SCALE{1.0f, 1.0f, 1.0f};
constexpr Vec3 ENLARGED_SCALE{0.9f, 0.9f, 1.0f};
constexpr Vec3 RESTING_SCALE{0.8f, 0.8f, 1.0f};
constexpr float ENLARGED_TIME = 0.03f;
constexpr float PAUSE_AFTER_WAVE = 0.5f;
constexpr float PAUSE_AFTER_PART = 0.06f;

void SetScale(GameObject* part, Vec3 scale) {
    if (part) part->transform().SetLocalScale(scale);
}
}  // namespace

GameObject* ArrowPartsDrawing::Part(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= gameObject().ChildCount()) return nullptr;
    return gameObject().Child(static_cast<size_t>(index));
}

void ArrowPartsDrawing::LayOutParts(float turnValue, int numberOfParts, float lineLength, bool turnStraightParts) {
    const float n = static_cast<float>(numberOfParts);
    const Vec3 origin = transform().LocalPosition();
    const bool turning = turnValue != 0.0f;
    const float s = turnValue < 0.0f ? -1.0f : 1.0f;
    float alpha = 0.0f;
    float beta = 0.0f;
    if (turning) {
        radius = CircleHelper::CalculateRadiusFromTurnValue(turnValue);
        circumference = TWO_PI * radius;
        alpha = turnValue < 0.0f ? PI : 0.0f;
        imaginaryX = radius * trig::Cos(alpha);
        imaginaryY = radius * trig::Sin(alpha);
        beta = lineLength / circumference * 2.0f * PI / n;  // an arc of lineLength / n per part
    }
    // Straight, the chain runs along the arrow's own local +y, whatever it is turned to.
    const float psi = transform().LocalRotation() * DEG_TO_RAD;
    const Vec2 straightStep{trig::Sin(psi) * -lineLength / n, trig::Cos(psi) * lineLength / n};

    Vec3 p = origin;
    if (GameObject* first = Part(0)) {
        first->transform().SetLocalRotation(PART_ROTATION);
        first->transform().SetLocalPosition(p);
    }
    for (int i = 1; i < numberOfParts; ++i) {
        GameObject* part = Part(i);
        Vec2 step = straightStep;
        if (turning) {
            if (part) part->transform().SetLocalRotation(beta * DEGREES_PER_RADIAN * static_cast<float>(i) * s + PART_ROTATION);
            alpha += beta * s;
            const float x = radius * trig::Cos(alpha);
            const float y = radius * trig::Sin(alpha);
            step = {x - imaginaryX, y - imaginaryY};
            imaginaryX = x;
            imaginaryY = y;
        } else if (part && turnStraightParts) {
            part->transform().SetLocalRotation(PART_ROTATION);
        }
        p = {p.x + step.x, p.y + step.y, origin.z};
        if (part) part->transform().SetLocalPosition(p);
    }
}

Sequence ArrowPartsDrawing::PulsingArrow(int numberOfParts, float pauseAfterPart) {
    while (true) {
        // Each part takes 0.03 s, the pause and 0.03 s again. With 15 parts and a pause of 0.06 s
        // a wave lasts 1.8 s, plus the rest of 0.5 s.
        for (int b = 0; b < numberOfParts; ++b) {
            for (int i = 0; i < numberOfParts; ++i) {
                if (i != b) {
                    SetScale(Part(i), RESTING_SCALE);
                    continue;
                }
                SetScale(Part(i), ENLARGED_SCALE);
                co_await WaitSeconds(ENLARGED_TIME);
                SetScale(Part(i), NORMAL_SCALE);
            }
            co_await WaitSeconds(pauseAfterPart);
            SetScale(Part(b), ENLARGED_SCALE);
            co_await WaitSeconds(ENLARGED_TIME);
        }
        co_await WaitSeconds(PAUSE_AFTER_WAVE);
    }
}

void ArrowHandler::Awake() {
    // Must come before the redraw, which uses the count and length set here.
    ApplyArrowLength(RaceDirectorSwitcher::Instance().GetArrowLength());
    RedrawArrow(0.0f);
}

void ArrowHandler::ApplyArrowLength(float length) {
    if (length <= 0.0f) return;
    // The fraction is dropped: 6.5 gives a length of 6, and as it equals none of the lengths
    // below, the part count stays unchanged.
    lineLength = static_cast<int>(length);
    if (length == 6.0f) numberOfParts = 9;
    if (length == 7.0f) numberOfParts = 10;
    if (length == 8.0f) numberOfParts = 12;
    if (length == 9.0f) numberOfParts = 13;
    for (int i = numberOfParts; i < MAX_PARTS; ++i)
        if (GameObject* part = Part(i)) part->SetActive(false);
}

void ArrowHandler::RedrawArrow(float turnValue) {
    LayOutParts(turnValue, numberOfParts, static_cast<float>(lineLength), true);
}

void ArrowHandler::StartPulsingArrow() {
    // One wave at a time: a second start replaces the running one.
    StopSequence("PulsingArrow");
    // The count is passed by value, so a running wave keeps the number of parts it started with.
    StartSequence("PulsingArrow", PulsingArrow(numberOfParts, PAUSE_AFTER_PART));
}

void ArrowHandler::StopPulsingArrow() { StopSequence("PulsingArrow"); }

Vec3 ArrowHandler::GetArrowPosition(int arrowIndex) const {
    const GameObject* part = Part(arrowIndex);
    // An index without a part falls back to the arrow object itself, as GetArrowRotation does.
    return part ? part->transform().Position() : transform().Position();
}

float ArrowHandler::GetArrowRotation(int arrowIndex) const {
    const GameObject* part = Part(arrowIndex);
    const float degrees = part ? part->transform().Rotation() : transform().Rotation();
    // fmod keeps the sign, so -90 stays -90 and needs the added turn to become 270, while 450
    // gives 90 directly.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;  // -0.00001 + 360 rounds to 360 in floats
}

}  // namespace arc
