#pragma once
// The orthographic camera through which the world is seen from above.
//
// orthographicSize is half the visible height in world units; the width follows from the
// canvas's portrait aspect (1080 / 1920). Viewport points run from (0,0) at the lower left to
// (1,1) at the upper right; screen points are canvas units (pixelWidth x pixelHeight).
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class Camera : public Component {
public:
    float orthographicSize = 10.0f;
    Color backgroundColor{0.2f, 0.45f, 0.25f, 1.0f};
    bool isMain = true;

    // The enabled main camera of the loaded scenes, or null.
    static Camera* Main();

    float Aspect() const;
    float PixelWidth() const;
    float PixelHeight() const;
    Vec2 VisibleSize() const { return {orthographicSize * 2.0f * Aspect(), orthographicSize * 2.0f}; }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace arc
