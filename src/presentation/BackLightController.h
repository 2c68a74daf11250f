#pragma once
// A coloured light image drifting behind a menu: it moves in a straight line across the screen,
// bounces off its edges and slowly runs through the colour wheel.
//
// Before its first frame it takes the main camera and a random heading between 20 and 70 degrees
// from straight up (directionVector = (4 sin a, 4 cos a, 0)), and colours its image
// HSV(hue, SATURATION, VALUE). Every frame, at a pace of one step per 0.016 s of game time:
//   - at or beyond the left or right edge of the camera's pixel area it heads back inside along
//     x, at or beyond the bottom or top edge along y;
//   - it moves by directionVector, scaled to the screen height (1920 canvas units);
//   - hue grows by 0.001 and wraps to 0 at 1; the image takes the new colour.
// Put it on a UI object under a canvas, before (behind) what it should shine through; its
// position is in canvas units. A CanvasGroup on it makes the light translucent.
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class Camera;
class Transform;

class BackLightController : public Component {
public:
    static constexpr float SATURATION = 0.59f;
    static constexpr float VALUE = 0.83f;

    Handle<Camera> mainCamera;
    Vec3 directionVector;
    Transform* pos = nullptr;
    Color backlightColor;
    float hue = 0.0f;  // 0 <= hue < 1; the start value is set in the scene

protected:
    void Start() override;
    void Update() override;

private:
    Vec2 ScreenSize() const;
    void Bounce();
    void ShowColor();
};

}  // namespace arc
