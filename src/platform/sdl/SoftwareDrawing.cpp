#include "platform/sdl/SoftwareDrawing.h"

#include <algorithm>
#include <cmath>

namespace arc {

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr float POSITION_SLACK = 0.01f;  // window pixels
constexpr float UV_SLACK = 1e-5f;
constexpr float SLIVER_DOUBLE_AREA = 1.0f;  // twice the area of half a pixel

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && SameColor(a.color, b.color);
}

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

constexpr float GROWTH = 0.6f;  // window pixels

// Moves the triangle's corners away from its centre by GROWTH, the texture coordinates following
// the triangle's own mapping (clamped to the texture, as SDL samples).
void Grow(SDL_Vertex* t, float doubleArea) {
    const SDL_FPoint p0 = t[0].position, p1 = t[1].position, p2 = t[2].position;
    const float cx = (p0.x + p1.x + p2.x) / 3.0f, cy = (p0.y + p1.y + p2.y) / 3.0f;
    // Texture coordinates as a function of position: uv = uv0 + d(uv)/dx * dx + d(uv)/dy * dy.
    const float dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    const SDL_FPoint t0 = t[0].tex_coord, t1 = t[1].tex_coord, t2 = t[2].tex_coord;
    const float uPerX = ((t1.x - t0.x) * dy2 - (t2.x - t0.x) * dy1) / doubleArea;
    const float uPerY = ((t2.x - t0.x) * dx1 - (t1.x - t0.x) * dx2) / doubleArea;
    const float vPerX = ((t1.y - t0.y) * dy2 - (t2.y - t0.y) * dy1) / doubleArea;
    const float vPerY = ((t2.y - t0.y) * dx1 - (t1.y - t0.y) * dx2) / doubleArea;
    for (int k = 0; k < 3; ++k) {
        const float ox = t[k].position.x - cx, oy = t[k].position.y - cy;
        const float length = std::sqrt(ox * ox + oy * oy);
        if (length <= 0.0f) continue;
        const float mx = ox / length * GROWTH, my = oy / length * GROWTH;
        t[k].position.x += mx;
        t[k].position.y += my;
        t[k].tex_coord.x = std::clamp(t[k].tex_coord.x + uPerX * mx + uPerY * my, 0.0f, 1.0f);
        t[k].tex_coord.y = std::clamp(t[k].tex_coord.y + vPerX * mx + vPerY * my, 0.0f, 1.0f);
    }
}
}  // namespace

bool FindRectangle(const SDL_Vertex* v, int textureWidth, int textureHeight, SoftwareRectangle& out) {
    // The two triangles share exactly one side: their diagonal.
    int shared[2] = {-1, -1}, sharedCount = 0;
    bool usedInSecond[3] = {false, false, false};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!usedInSecond[j] && SameVertex(v[i], v[3 + j])) {
                if (sharedCount == 2) return false;
                shared[sharedCount++] = i;
                usedInSecond[j] = true;
                break;
            }
    if (sharedCount != 2) return false;
    const int lone0 = 3 - shared[0] - shared[1];
    const int lone1 = 3 + static_cast<int>(std::find(usedInSecond, usedInSecond + 3, false) - usedInSecond);
    const SDL_Vertex &a = v[lone0], &b = v[lone1], &s = v[shared[0]], &t = v[shared[1]];
    if (!SameColor(a.color, b.color) || !SameColor(a.color, s.color) || !SameColor(a.color, t.color)) return false;

    // A parallelogram (the diagonals halve each other) with a right angle at a.
    if (std::fabs(a.position.x + b.position.x - s.position.x - t.position.x) > POSITION_SLACK ||
        std::fabs(a.position.y + b.position.y - s.position.y - t.position.y) > POSITION_SLACK)
        return false;
    const double e1x = s.position.x - a.position.x, e1y = s.position.y - a.position.y;
    const double e2x = t.position.x - a.position.x, e2y = t.position.y - a.position.y;
    const double len1 = Length(e1x, e1y), len2 = Length(e2x, e2y);
    if (len1 < 1e-3 || len2 < 1e-3 || std::fabs(e1x * e2x + e1y * e2y) > 1e-3 * len1 * len2) return false;

    const double centreX = (a.position.x + b.position.x) * 0.5, centreY = (a.position.y + b.position.y) * 0.5;
    double width = 0.0, height = 0.0, radians = 0.0;
    bool mirrored = false;
    if (textureWidth > 0 && textureHeight > 0) {
        if (std::fabs(a.tex_coord.x + b.tex_coord.x - s.tex_coord.x - t.tex_coord.x) > UV_SLACK ||
            std::fabs(a.tex_coord.y + b.tex_coord.y - s.tex_coord.y - t.tex_coord.y) > UV_SLACK)
            return false;
        // Along one side only u changes, along the other only v: the texture lies unsheared.
        const double du1 = s.tex_coord.x - a.tex_coord.x, dv1 = s.tex_coord.y - a.tex_coord.y;
        const double du2 = t.tex_coord.x - a.tex_coord.x, dv2 = t.tex_coord.y - a.tex_coord.y;
        double ux, uy, uLength, du, vx, vy, vLength, dv;
        if (std::fabs(dv1) <= UV_SLACK && std::fabs(du2) <= UV_SLACK && du1 != 0.0 && dv2 != 0.0) {
            ux = e1x, uy = e1y, uLength = len1, du = du1, vx = e2x, vy = e2y, vLength = len2, dv = dv2;
        } else if (std::fabs(du1) <= UV_SLACK && std::fabs(dv2) <= UV_SLACK && dv1 != 0.0 && du2 != 0.0) {
            ux = e2x, uy = e2y, uLength = len2, du = du2, vx = e1x, vy = e1y, vLength = len1, dv = dv1;
        } else {
            return false;
        }
        const double u0 = std::min<double>(a.tex_coord.x, a.tex_coord.x + du);
        const double v0 = std::min<double>(a.tex_coord.y, a.tex_coord.y + dv);
        SDL_Rect& src = out.source;
        src.x = std::clamp(static_cast<int>(std::lround(u0 * textureWidth)), 0, textureWidth - 1);
        src.y = std::clamp(static_cast<int>(std::lround(v0 * textureHeight)), 0, textureHeight - 1);
        src.w = std::clamp(static_cast<int>(std::lround(std::fabs(du) * textureWidth)), 1, textureWidth - src.x);
        src.h = std::clamp(static_cast<int>(std::lround(std::fabs(dv) * textureHeight)), 1, textureHeight - src.y);
        // Where the texture's rightward and downward axes point on the screen.
        const double rightX = ux / uLength * (du > 0 ? 1 : -1), rightY = uy / uLength * (du > 0 ? 1 : -1);
        const double downX = vx / vLength * (dv > 0 ? 1 : -1), downY = vy / vLength * (dv > 0 ? 1 : -1);
        radians = std::atan2(rightY, rightX);
        // SDL mirrors first, then turns: the turned downward axis against where it must point.
        mirrored = downX * -std::sin(radians) + downY * std::cos(radians) < 0.0;
        width = uLength;
        height = vLength;
    } else {
        // A plain colour: only an upright rectangle is a fill.
        const bool upright = (std::fabs(e1x) <= POSITION_SLACK || std::fabs(e1y) <= POSITION_SLACK);
        if (!upright) return false;
        width = std::fabs(e1x) + std::fabs(e2x);
        height = std::fabs(e1y) + std::fabs(e2y);
    }
    out.degrees = radians * 180.0 / PI;
    if (std::fabs(out.degrees) < 1e-3) out.degrees = 0.0;
    out.flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    out.color = a.color;
    out.upright = out.degrees == 0.0 && !mirrored;
    if (out.upright) {
        const double left = std::round(centreX - width * 0.5), right = std::round(centreX + width * 0.5);
        const double top = std::round(centreY - height * 0.5), bottom = std::round(centreY + height * 0.5);
        out.target = SDL_FRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                               static_cast<float>(bottom - top)};
    } else {
        out.target = SDL_FRect{static_cast<float>(centreX - width * 0.5), static_cast<float>(centreY - height * 0.5),
                               static_cast<float>(width), static_cast<float>(height)};
    }
    return true;
}

void SoftwareDrawing::Draw(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices, int count) {
    int textureWidth = 0, textureHeight = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    pendingFirst = 0;
    pendingCount = 0;
    bool tinted = false;
    for (int i = 0; i + 3 <= count;) {
        SoftwareRectangle r;
        if (i + 6 <= count && FindRectangle(vertices + i, textureWidth, textureHeight, r)) {
            FlushTriangles(texture, blend, vertices);
            if (texture && (r.color.r != 255 || r.color.g != 255 || r.color.b != 255 || r.color.a != 255)) tinted = true;
            DrawRectangle(texture, blend, r);
            i += 6;
            pendingFirst = i;
        } else {
            pendingCount += 3;
            i += 3;
        }
    }
    FlushTriangles(texture, blend, vertices);
    if (tinted) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

void SoftwareDrawing::FlushTriangles(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices) {
    if (pendingCount <= 0) return;
    if (static_cast<int>(indices.size()) < pendingCount) {
        const int from = static_cast<int>(indices.size());
        indices.resize(static_cast<size_t>(pendingCount));
        for (int k = from; k < pendingCount; ++k) indices[static_cast<size_t>(k)] = k;
    }
    // SDL's rasterizer leaves stray pixels along a sliver (a shore's or a track's seam of nearly
    // no area) that covers no pixel centre when drawn exactly: such slivers are left out.
    kept.clear();
    for (int i = pendingFirst; i < pendingFirst + pendingCount; i += 3) {
        const SDL_FPoint p = vertices[i].position, q = vertices[i + 1].position, r = vertices[i + 2].position;
        const float doubleArea = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
        if (std::fabs(doubleArea) < SLIVER_DOUBLE_AREA) continue;
        kept.insert(kept.end(), vertices + i, vertices + i + 3);
        // Neither does it always fill the pixels along a side two triangles share: an opaque
        // piece is drawn grown by a little under a pixel, its texture running on across the
        // margin, so that the pieces overlap where SDL would leave a gap (blended pieces would
        // show the overlap, and are drawn as they are).
        if (!blend) Grow(kept.data() + kept.size() - 3, doubleArea);
    }
    if (!kept.empty())
        SDL_RenderGeometry(renderer, texture, kept.data(), static_cast<int>(kept.size()), indices.data(), static_cast<int>(kept.size()));
    pendingFirst += pendingCount;
    pendingCount = 0;
}

void SoftwareDrawing::DrawRectangle(SDL_Texture* texture, bool blend, const SoftwareRectangle& r) {
    if (r.target.w <= 0.0f || r.target.h <= 0.0f) return;
    if (!texture) {
        SDL_SetRenderDrawColor(renderer, r.color.r, r.color.g, r.color.b, r.color.a);
        SDL_RenderFillRectF(renderer, &r.target);
        return;
    }
    SDL_SetTextureColorMod(texture, r.color.r, r.color.g, r.color.b);
    SDL_SetTextureAlphaMod(texture, r.color.a);
    if (r.upright) {
        SDL_RenderCopyF(renderer, texture, &r.source, &r.target);
        return;
    }
    // Turned other than by quarter turns, even an opaque image leaves see-through corners.
    const bool quarterTurns = std::fmod(std::fabs(r.degrees), 90.0) < 1e-3 || std::fmod(std::fabs(r.degrees), 90.0) > 90.0 - 1e-3;
    if (!blend && !quarterTurns) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer, texture, &r.source, &r.target, r.degrees, nullptr, r.flip);
    if (!blend && !quarterTurns) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

}  // namespace arc

namespace arc {

RepeatingImage RepeatingImage::FromRgba(const unsigned char* rgba, int width, int height) {
    RepeatingImage image;
    const auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    if (!powerOfTwo(width) || !powerOfTwo(height)) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        image.pixels[i] = 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    return image;
}

namespace {
struct Corner {
    double x, y, u, v;
};

// Where the side from a to b crosses the row at height y (a.y <= y < b.y). The side is always
// taken from its upper end, so two triangles sharing it agree to the last bit.
double CrossingAt(const Corner& a, const Corner& b, double y) {
    const bool down = a.y < b.y || (a.y == b.y && a.x <= b.x);
    const Corner& top = down ? a : b;
    const Corner& bottom = down ? b : a;
    return top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
}

uint32_t Tinted(uint32_t c, unsigned r, unsigned g, unsigned b) {
    const uint32_t cr = ((c >> 16) & 0xffu) * r / 255u, cg = ((c >> 8) & 0xffu) * g / 255u, cb = (c & 0xffu) * b / 255u;
    return 0xff000000u | (cr << 16) | (cg << 8) | cb;
}

void FillTriangle(SDL_Surface* target, const SDL_Rect& clip, const RepeatingImage& image, SDL_Color tint, Corner c[3]) {
    const double doubleArea = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
    if (doubleArea == 0.0) return;
    // Texture coordinates as planes over the window, in texels.
    const double w = image.width, h = image.height;
    const double dx1 = c[1].x - c[0].x, dy1 = c[1].y - c[0].y, dx2 = c[2].x - c[0].x, dy2 = c[2].y - c[0].y;
    const double du1 = (c[1].u - c[0].u) * w, du2 = (c[2].u - c[0].u) * w;
    const double dv1 = (c[1].v - c[0].v) * h, dv2 = (c[2].v - c[0].v) * h;
    const double uPerX = (du1 * dy2 - du2 * dy1) / doubleArea, uPerY = (du2 * dx1 - du1 * dx2) / doubleArea;
    const double vPerX = (dv1 * dy2 - dv2 * dy1) / doubleArea, vPerY = (dv2 * dx1 - dv1 * dx2) / doubleArea;
    const double u0 = c[0].u * w - uPerX * c[0].x - uPerY * c[0].y;
    const double v0 = c[0].v * h - vPerX * c[0].x - vPerY * c[0].y;

    std::sort(c, c + 3, [](const Corner& a, const Corner& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    // Rows whose centre lies in [top, bottom).
    const int firstRow = std::max(clip.y, static_cast<int>(std::ceil(c[0].y - 0.5)));
    const int endRow = std::min(clip.y + clip.h, static_cast<int>(std::ceil(c[2].y - 0.5)));
    const uint32_t uMask = static_cast<uint32_t>(image.width) * 65536u - 1u;
    const uint32_t vShift = 16, rowMask = static_cast<uint32_t>(image.height - 1);
    const int widthShift = __builtin_ctz(static_cast<unsigned>(image.width));
    const int32_t uStep = static_cast<int32_t>(std::lround(uPerX * 65536.0));
    const int32_t vStep = static_cast<int32_t>(std::lround(vPerX * 65536.0));
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const uint32_t* texels = image.pixels.data();
    for (int row = firstRow; row < endRow; ++row) {
        const double y = row + 0.5;
        // The long side (top to bottom) on one hand, the upper or lower short side on the other.
        const double xLong = CrossingAt(c[0], c[2], y);
        const double xShort = y < c[1].y ? CrossingAt(c[0], c[1], y) : CrossingAt(c[1], c[2], y);
        const double left = std::min(xLong, xShort), right = std::max(xLong, xShort);
        const int firstColumn = std::max(clip.x, static_cast<int>(std::ceil(left - 0.5)));
        const int endColumn = std::min(clip.x + clip.w, static_cast<int>(std::ceil(right - 0.5)));
        if (firstColumn >= endColumn) continue;
        const double x = firstColumn + 0.5;
        double u = u0 + uPerX * x + uPerY * y, v = v0 + vPerX * x + vPerY * y;
        u -= std::floor(u / w) * w;
        v -= std::floor(v / h) * h;
        uint32_t fu = static_cast<uint32_t>(u * 65536.0), fv = static_cast<uint32_t>(v * 65536.0);
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(target->pixels) + static_cast<ptrdiff_t>(row) * target->pitch) + firstColumn;
        const int n = endColumn - firstColumn;
        if (plain) {
            for (int i = 0; i < n; ++i) {
                out[i] = texels[(((fv >> vShift) & rowMask) << widthShift) | ((fu & uMask) >> 16)];
                fu += static_cast<uint32_t>(uStep);
                fv += static_cast<uint32_t>(vStep);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                out[i] = Tinted(texels[(((fv >> vShift) & rowMask) << widthShift) | ((fu & uMask) >> 16)], tint.r, tint.g, tint.b);
                fu += static_cast<uint32_t>(uStep);
                fv += static_cast<uint32_t>(vStep);
            }
        }
    }
}
}  // namespace

void FillRepeating(SDL_Surface* target, const SDL_Rect& clip, const RepeatingImage& image, SDL_Color tint,
                   const SDL_Vertex* vertices, int count) {
    if (!target || image.width <= 0 || target->format->BytesPerPixel != 4) return;
    SDL_Rect area{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&clip, &area, &area)) return;
    for (int i = 0; i + 3 <= count; i += 3) {
        Corner c[3];
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& p = vertices[i + k];
            c[k] = Corner{p.position.x, p.position.y, p.tex_coord.x, p.tex_coord.y};
        }
        FillTriangle(target, area, image, tint, c);
    }
}

bool SoftwareDrawing::CanFillRepeating() const {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    return surface && (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

void SoftwareDrawing::DrawRepeating(const RepeatingImage& image, const SDL_Vertex* vertices, int count, const SDL_Rect* clip) {
    // SDL draws what it was given first, into the window's surface this then draws into.
    SDL_RenderFlush(renderer);
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return;
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    FillRepeating(surface, clip ? *clip : whole, image, count > 0 ? vertices[0].color : SDL_Color{255, 255, 255, 255}, vertices, count);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace arc
