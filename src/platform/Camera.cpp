/*
 * Keeps a list of enabled cameras and converts points between the world, the 0..1 viewport and the
 * canvas. OnEnable and OnDisable maintain the list, and Main searches it from the newest end. The
 * screen conversions go through the viewport ones, scaled by the canvas size.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace arc {

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

// The list holds bare pointers, so a camera must leave it before it is destroyed, or Main would
// read a dead object.
void Camera::OnDisable() {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::Main() {
    // The newest enabled main camera wins: a scene loaded on top brings its own view.
    auto& list = EnabledCameras();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->isMain) return *it;
    return nullptr;
}

float Camera::Aspect() const { return Screen::CANVAS_WIDTH / Screen::CANVAS_HEIGHT; }
float Camera::PixelWidth() const { return Screen::CANVAS_WIDTH; }
float Camera::PixelHeight() const { return Screen::CANVAS_HEIGHT; }

// The eye maps to 0.5, 0.5: with eye x 0 and 10 units visible, world x 2.5 gives 0.75. z is the
// plain offset from the eye, not scaled.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 eye = transform().Position();
    const Vec2 visible = VisibleSize();
    return {(world.x - eye.x) / visible.x + 0.5f, (world.y - eye.y) / visible.y + 0.5f, world.z - eye.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec3 eye = transform().Position();
    const Vec2 visible = VisibleSize();
    return {eye.x + (viewport.x - 0.5f) * visible.x, eye.y + (viewport.y - 0.5f) * visible.y, eye.z + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

}  // namespace arc
