#pragma once
// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. The UI keeps one per drawn object
// (its local space to canvas units), so a frame never walks the parents again for each point.
#include "platform/Math.h"

namespace arc {

struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The zero map when this one is singular (a zero scale): nothing can be hit through it then.
    Affine Inverse() const {
        const float det = a * d - b * c;
        if (det == 0.0f) return Affine{0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Neither rotated nor scaled: a pure move.
    constexpr bool IsTranslation() const { return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f; }

    // Scale, then rotation (degrees, counter-clockwise), then translation, as a Transform does.
    static Affine TRS(Vec2 t, float degrees, Vec2 s) {
        if (degrees == 0.0f) return {s.x, 0.0f, 0.0f, s.y, t.x, t.y};  // most UI: no trigonometry
        const float r = degrees * DEG_TO_RAD;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

}  // namespace arc
