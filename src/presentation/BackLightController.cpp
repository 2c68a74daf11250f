#include "presentation/BackLightController.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

namespace arc {

namespace {
constexpr float STEP_SECONDS = 0.016f;  // the pace the speeds are given for
constexpr float SPEED = 4.0f;           // canvas units per step on a 1920-unit-high screen
constexpr float HUE_PER_STEP = 0.001f;
}  // namespace

void BackLightController::Start() {
    mainCamera = Handle<Camera>(Camera::Main());
    pos = &transform();
    const float a = Random::Range(20.0f, 70.0f) * DEG_TO_RAD;
    directionVector = {SPEED * std::sin(a), SPEED * std::cos(a), 0.0f};
    ShowColor();
}

Vec2 BackLightController::ScreenSize() const {
    if (const Camera* camera = mainCamera.Get()) return {camera->PixelWidth(), camera->PixelHeight()};
    return {Screen::CANVAS_WIDTH, Screen::CANVAS_HEIGHT};
}

// Heading back inside rather than flipping the direction keeps a light that starts (or is
// pushed) outside from shaking at the edge.
void BackLightController::Bounce() {
    const Vec3 at = pos->Position();
    const Vec2 screen = ScreenSize();
    if (at.x >= screen.x) directionVector.x = -std::fabs(directionVector.x);
    if (at.x <= 0.0f) directionVector.x = std::fabs(directionVector.x);
    if (at.y >= screen.y) directionVector.y = -std::fabs(directionVector.y);
    if (at.y <= 0.0f) directionVector.y = std::fabs(directionVector.y);
}

void BackLightController::Update() {
    const float steps = Time::DeltaTime() / STEP_SECONDS;
    Bounce();
    pos->Translate(directionVector * (steps * ScreenSize().y / Screen::CANVAS_HEIGHT));
    hue += steps * HUE_PER_STEP;
    if (hue >= 1.0f) hue = 0.0f;
    ShowColor();
}

void BackLightController::ShowColor() {
    backlightColor = Color::FromHSV(hue, SATURATION, VALUE);
    if (Image* image = GetComponent<Image>()) image->color = backlightColor;
}

}  // namespace arc
