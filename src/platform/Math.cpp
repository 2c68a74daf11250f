/*
 * Holds the longer vector, colour and rectangle calculations.
 */
#include "platform/Math.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace arc {

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = d.Length();
    // From (0,0,0) to (3,4,0) with maxDelta 1, the distance is 5 and the result (0.6, 0.8, 0). The
    // zero test prevents a division by zero when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

Color Color::FromHSV(float h, float s, float v) {
    h = h - std::floor(h);
    const float scaled = h * 6.0f;
    // A tiny negative hue can round to exactly 1 after wrapping, making scaled 6; the remainder
    // brings it back to sector 0.
    const int sector = static_cast<int>(scaled) % 6;
    const float f = scaled - std::floor(scaled);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

bool Color::Parse(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    const size_t len = std::strlen(text + 1);
    if (len != 6 && len != 8) return false;
    // Alpha stays 255, fully opaque, when only six digits are given.
    unsigned channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < len / 2; ++i) {
        char pair[3] = {text[1 + i * 2], text[2 + i * 2], 0};
        char* end = nullptr;
        const unsigned long value = std::strtoul(pair, &end, 16);
        // Both characters must be consumed, so "1g" fails, and out is left untouched.
        if (end != pair + 2) return false;
        channels[i] = static_cast<unsigned>(value);
    }
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    return true;
}

Rect Rect::Intersect(const Rect& o) const {
    const float lx = std::fmax(x, o.x), ly = std::fmax(y, o.y);
    const float hx = std::fmin(x + width, o.x + o.width), hy = std::fmin(y + height, o.y + o.height);
    // Rectangles that only touch count as not overlapping and give zero size.
    if (hx <= lx || hy <= ly) return {lx, ly, 0.0f, 0.0f};
    return {lx, ly, hx - lx, hy - ly};
}

}  // namespace arc
