/*
 * Builds the quads and triangles for each way of showing an image and adds them to the draw
 * context. Positions have y upwards while texture v runs downwards, so each shape flips v when it
 * pairs the two. The partial fills cut the texture along with the rectangle, so the visible part
 * is cropped and not squeezed.
 */
#include "platform/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/Resources.h"
#include "platform/ui/UiDrawContext.h"

namespace arc {

namespace {
constexpr Rect FULL_UV{0, 0, 1, 1};

// Where a ray from the centre of the square [-1, 1]^2 at that angle leaves it.
Vec2 SquarePoint(float degrees) {
    const float r = degrees * DEG_TO_RAD;
    const Vec2 d{std::cos(r), std::sin(r)};
    // Dividing by the larger component puts the point on the square's edge: 45 degrees gives the
    // corner (1, 1), 0 degrees gives (1, 0).
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

void AddSectorTriangle(UiDrawContext& ctx, const Rect& rect, float fromDeg, float toDeg, Color color) {
    const Vec2 centre = rect.Center(), half = rect.Size() * 0.5f;
    const Vec2 n[3] = {{0, 0}, SquarePoint(fromDeg), SquarePoint(toDeg)};
    Vec2 p[3], uv[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = centre + n[i].Scaled(half);
        // Maps -1..1 to 0..1 and flips v: the top of the square, y = 1, reads v = 0.
        uv[i] = {(n[i].x + 1.0f) * 0.5f, 1.0f - (n[i].y + 1.0f) * 0.5f};
    }
    ctx.AddTriangle(p, uv, color);
}
}  // namespace

void ImageMesh::Simple(UiDrawContext& ctx, const Rect& rect, Color color) { ctx.AddQuad(rect, FULL_UV, color); }

void ImageMesh::Sliced(UiDrawContext& ctx, const Rect& rect, const Sprite& sprite, float multiplier, bool fillCenter, Color color) {
    const float m = multiplier > 0.0f ? multiplier : 1.0f;
    // The border order is left, bottom, right, top.
    float left = sprite.border[0] / m, bottom = sprite.border[1] / m, right = sprite.border[2] / m, top = sprite.border[3] / m;
    if (left + right > rect.width && left + right > 0.0f) {
        // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each, which leaves the
        // middle column empty.
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float w = sprite.width > 0 ? static_cast<float>(sprite.width) : 1.0f;
    const float h = sprite.height > 0 ? static_cast<float>(sprite.height) : 1.0f;
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    // Taken from the unscaled borders: a shrunken corner still shows its whole part of the sprite.
    const float us[4] = {0.0f, sprite.border[0] / w, 1.0f - sprite.border[2] / w, 1.0f};
    const float vs[4] = {1.0f, 1.0f - sprite.border[1] / h, sprite.border[3] / h, 0.0f};  // bottom to top
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Empty cells arise from a border of 0 or from borders that use up the whole side.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // vs falls as j rises, so the cell's upper edge holds the smaller v and starts the
            // texture rectangle.
            const Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            ctx.AddQuad(cell, uv, color);
        }
    }
}

void ImageMesh::FilledLinear(UiDrawContext& ctx, const Rect& rect, bool vertical, int origin, float amount, Color color) {
    const float a = mathf::Clamp01(amount);
    if (a <= 0.0f) return;
    Rect r = rect, uv = FULL_UV;
    if (!vertical) {
        r.width = rect.width * a;
        uv.width = a;
        // For a width of 200 and an amount of 0.25, the quad is 50 wide, starts 150 from the left
        // and reads u from 0.75 to 1.
        if (origin == 1) {
            r.x = rect.x + rect.width - r.width;
            uv.x = 1.0f - a;
        }
    } else {
        r.height = rect.height * a;
        uv.height = a;
        if (origin == 1) r.y = rect.y + rect.height - r.height;
        else uv.y = 1.0f - a;  // from the bottom: the lower part of the texture
    }
    ctx.AddQuad(r, uv, color);
}

void ImageMesh::FilledRadial(UiDrawContext& ctx, const Rect& rect, int origin, bool clockwise, float amount, Color color) {
    const float a = mathf::Clamp01(amount);
    if (a <= 0.0f) return;
    // A full circle is the whole rectangle, so one quad replaces the triangles.
    if (a >= 1.0f) return Simple(ctx, rect, color);
    // Degrees counted anticlockwise from the right, indexed by origin; an origin out of range
    // falls back to the bottom.
    static const float START[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = START[origin >= 0 && origin < 4 ? origin : 0];
    const float end = start + (clockwise ? -360.0f : 360.0f) * a;
    const float lo = std::min(start, end), hi = std::max(start, end);
    // Break the sweep at the square's corners, so every triangle's far edge lies on one side.
    float from = lo;
    // Starts at the first corner angle not below lo. A clockwise quarter from the bottom sweeps
    // -180 to -90, so it is split at -135 into two triangles.
    for (float corner = 45.0f + 90.0f * std::ceil((lo - 45.0f) / 90.0f); corner < hi; corner += 90.0f) {
        // A sweep can begin exactly on a corner, as a clockwise 0.375 from the bottom does at
        // -225; the triangle up to it would be empty.
        if (corner <= from) continue;
        AddSectorTriangle(ctx, rect, from, corner, color);
        from = corner;
    }
    AddSectorTriangle(ctx, rect, from, hi, color);
}

}  // namespace arc
