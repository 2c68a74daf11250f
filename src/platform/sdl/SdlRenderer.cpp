#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/ImageDecode.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/sdl/AlphaBleed.h"
#include "platform/sdl/TileSplit.h"

namespace arc {

namespace {
const Color LETTERBOX{0.0f, 0.0f, 0.0f, 1.0f};

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. Clamping comes first because a
// channel above 1 would wrap around in a Uint8.
Uint8 Byte(float channel) { return static_cast<Uint8>(std::lround(mathf::Clamp01(channel) * 255.0f)); }
SDL_Color ToSdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Only `s` is lowered, so `tail` must be given in lower case: "A.JPG" matches ".jpg". The size
// check keeps the start position from falling before the string.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - static_cast<long>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Overwrites the alpha bytes of the caller's buffer, which must hold tightly packed rows of width
// * 4 bytes.
bool WriteImage(const std::string& path, int width, int height, std::vector<unsigned char>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a screenshot is opaque
    if (EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg"))
        return stbi_write_jpg(path.c_str(), width, height, 4, rgba.data(), 92) != 0;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

constexpr int OPAQUE_BLOCK = 4;

// Which blocks hold a see-through pixel (see SdlRenderer::Entry).
std::vector<uint8_t> SeeThroughBlocks(const std::vector<unsigned char>& rgba, int w, int h, int& blocksX, int& blocksY) {
    blocksX = (w + OPAQUE_BLOCK - 1) / OPAQUE_BLOCK;
    blocksY = (h + OPAQUE_BLOCK - 1) / OPAQUE_BLOCK;
    std::vector<uint8_t> blocks(static_cast<size_t>(blocksX) * static_cast<size_t>(blocksY), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] != 255)
                blocks[static_cast<size_t>(y / OPAQUE_BLOCK) * blocksX + x / OPAQUE_BLOCK] = 1;
    return blocks;
}

void Prepare(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r) : renderer(r), ground(GlGround::Create(r)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0)
        software = std::make_unique<SoftwareDrawing>(renderer);
    repeatFill = software && software->CanFillRepeating();
    SyncOutputSize();
}

SdlRenderer::~SdlRenderer() {
    for (auto& entry : textures) Free(Gone{entry.second.texture, entry.second.ground, nullptr});
    for (const Gone& g : released) Free(g);
    for (const Gone& g : freedAfterThisFrame) Free(g);
    ground.reset();
    SDL_DestroyRenderer(renderer);
}

void SdlRenderer::Free(const Gone& gone) {
    SDL_DestroyTexture(gone.texture);
    if (gone.ground && ground) ground->Release(gone.ground);
}

std::string SdlRenderer::DriverName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

void SdlRenderer::SyncOutputSize() {
    int w = 0, h = 0;
    // On failure or an empty size the last good size stays, so no frame texture of zero size is
    // asked for.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    outputWidth = w;
    outputHeight = h;
    Screen::SetWindowPixelSize(w, h);
}

// ---------------------------------------------------------------- textures

TextureId SdlRenderer::Adopt(SDL_Texture* texture, int width, int height) {
    // Ids count up from 1. That leaves 0 to mean "no texture" in DrawTriangles, and a released id
    // is not given to the next texture.
    const TextureId id = nextId++;
    Entry entry;
    entry.texture = texture;
    entry.info = TextureInfo{id, width, height};
    textures.emplace(id, std::move(entry));
    return id;
}

TextureInfo SdlRenderer::LoadTexture(const std::string& path) {
    DecodedImage image = DecodeImageFile(path);
    if (!image.Ok()) {
        Debug::LogError("cannot read the image " + path + ": " + image.error);
        return {};
    }
    const int w = image.width, h = image.height;
    bool opaque = true;
    for (size_t i = 3; opaque && i < image.rgba.size(); i += 4) opaque = image.rgba[i] == 255;
    // A plain swatch (a dimming layer, a flat bar) filters to its one colour wherever it is sampled.
    bool uniform = !image.rgba.empty();
    for (size_t i = 4; uniform && i < image.rgba.size(); i += 4) uniform = std::memcmp(&image.rgba[i], image.rgba.data(), 4) == 0;
    int blocksX = 0, blocksY = 0;
    std::vector<uint8_t> seeThrough;
    if (!opaque && !uniform) seeThrough = SeeThroughBlocks(image.rgba, w, h, blocksX, blocksY);
    BleedColourIntoTransparentPixels(image.rgba.data(), w, h);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture) SDL_UpdateTexture(texture, nullptr, image.rgba.data(), w * 4);
    if (!texture) {
        Debug::LogError("cannot make a texture of " + path + ": " + SDL_GetError());
        return {};
    }
    Prepare(texture);
    Entry& entry = textures.at(Adopt(texture, w, h));
    entry.opaque = opaque;
    entry.uniform = uniform;
    entry.seeThroughBlocks = std::move(seeThrough);
    entry.blocksX = blocksX;
    entry.blocksY = blocksY;
    if (software && opaque && !uniform && repeatFill) {
        RepeatingImage pixels = RepeatingImage::FromRgba(image.rgba.data(), w, h);
        if (pixels.width > 0) entry.repeating = std::make_shared<const RepeatingImage>(std::move(pixels));
    }
    if (uniform) {
        const unsigned char* p = image.rgba.data();
        entry.uniformColor = Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    return entry.info;
}

void SdlRenderer::ReleaseTexture(TextureId id) {
    const auto found = textures.find(id);
    if (found == textures.end()) return;
    Entry& entry = found->second;
    if (--entry.holders > 0) return;
    if (entry.isText) textCache.erase(entry.key);
    released.push_back(Gone{entry.texture, entry.ground, std::move(entry.repeating)});  // the frame on show may still draw it (a screenshot)
    textures.erase(found);
}

TextureInfo SdlRenderer::RenderTextLine(std::string_view utf8, int pixelSize, int outlinePixels) {
    // A negative outline counts as 0, so -1 and 0 share one texture.
    TextKey key{std::string(utf8), pixelSize, std::max(0, outlinePixels)};
    const auto cached = textCache.find(key);
    if (cached != textCache.end()) {
        Entry& entry = textures.at(cached->second);
        ++entry.holders;
        return entry.info;
    }
    SDL_Surface* surface = fonts.RenderLine(utf8, pixelSize, key.outline);
    // With no surface the result has id 0 and no width but keeps the line height, so a layout can
    // still advance by a line. Nothing is cached, and id 0 needs no release.
    if (!surface) return TextureInfo{0, 0, static_cast<int>(std::lround(LineHeight(pixelSize)))};
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Debug::LogError(std::string("cannot make a text texture: ") + SDL_GetError());
        return {};
    }
    Prepare(texture);
    const TextureId id = Adopt(texture, w, h);
    Entry& entry = textures.at(id);
    entry.isText = true;
    entry.key = key;
    textCache.emplace(std::move(key), id);
    return entry.info;
}

float SdlRenderer::MeasureText(std::string_view utf8, int pixelSize) { return fonts.Measure(utf8, pixelSize); }
float SdlRenderer::LineHeight(int pixelSize) { return fonts.LineHeight(pixelSize); }

// ---------------------------------------------------------------- frames

bool SdlRenderer::Draw::SameState(const Draw& o) const {
    return texture == o.texture && blend == o.blend && clipped == o.clipped && ground == o.ground && repeating == o.repeating &&
           (!clipped || (clip[0] == o.clip[0] && clip[1] == o.clip[1] && clip[2] == o.clip[2] && clip[3] == o.clip[3]));
}

void SdlRenderer::Frame::Reset() {
    vertices.clear();
    draws.clear();
}

bool SdlRenderer::Frame::SamePicture(const Frame& o) const {
    const auto sameColor = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    return width == o.width && height == o.height && sameColor(clear, o.clear) && canvas.x == o.canvas.x &&
           canvas.y == o.canvas.y && canvas.w == o.canvas.w && canvas.h == o.canvas.h && draws == o.draws &&
           vertices.size() == o.vertices.size() &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void SdlRenderer::BeginFrame(Color clear) {
    SyncOutputSize();
    SetClip(nullptr);
    // Textures released before this frame: no frame from here on draws them.
    freedAfterThisFrame.insert(freedAfterThisFrame.end(), released.begin(), released.end());
    released.clear();
    building.Reset();
    building.width = outputWidth;
    building.height = outputHeight;
    building.clear = ToSdl(clear);
    const Rect view = Screen::CanvasViewport();
    building.canvas = SDL_FRect{view.x, view.y, view.width, view.height};
}

namespace {
// Whether the triangles' bounds meet the rectangle (x, y top left, window pixels).
bool Meets(const Vertex* vertices, int count, const Rect& area) {
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        const Vec2 p = vertices[i].position;
        x0 = p.x < x0 ? p.x : x0;
        x1 = p.x > x1 ? p.x : x1;
        y0 = p.y < y0 ? p.y : y0;
        y1 = p.y > y1 ? p.y : y1;
    }
    return x1 > area.x && x0 < area.x + area.width && y1 > area.y && y0 < area.y + area.height;
}
}  // namespace

void SdlRenderer::DrawTriangles(TextureId texture, const Vertex* vertices, int count) {
    count -= count % 3;
    if (!vertices || count <= 0) return;
    SDL_Texture* sdlTexture = nullptr;
    bool opaqueTexture = true;
    const Color* uniform = nullptr;
    const Entry* partlyOpaque = nullptr;
    if (texture != 0) {
        const auto found = textures.find(texture);
        if (found == textures.end()) return;  // released: drawing it as a plain shape would be worse
        const Entry& entry = found->second;
        // A one-colour texture tints as a plain shape: the same picture without a texture read
        // per pixel, which on a software renderer costs more than the blend.
        if (entry.uniform) uniform = &entry.uniformColor;
        sdlTexture = entry.texture;
        opaqueTexture = entry.opaque;
        if (!entry.seeThroughBlocks.empty()) partlyOpaque = &entry;
    }
    const Rect view = clipping ? clip : Rect{0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    if (!Meets(vertices, count, view)) return;  // off screen or outside the clip: nothing to fill
    if (uniform) return DrawPlain(*uniform, vertices, count);
    if (const RepeatingImage* image = partlyOpaque || !sdlTexture ? nullptr : RepeatingFor(textures.at(texture), vertices, count))
        return Submit(sdlTexture, true, vertices, count, 0, image);
    if (sdlTexture && !InsideOneTile(vertices, count)) {
        tiles.clear();
        SplitAtTileEdges(vertices, count, view, tiles);
        vertices = tiles.data();
        count = static_cast<int>(tiles.size());
    }
    if (partlyOpaque) return SubmitByOpacity(*partlyOpaque, vertices, count);
    Submit(sdlTexture, opaqueTexture, vertices, count);
}

void SdlRenderer::SubmitByOpacity(const Entry& entry, const Vertex* vertices, int count) {
    const float w = static_cast<float>(entry.info.width), h = static_cast<float>(entry.info.height);
    // Whether every pixel the triangle's filtering can reach (a pixel round its coordinates) is opaque.
    auto opaqueUnder = [&](const Vertex* t) {
        float u0 = t[0].uv.x, u1 = u0, v0 = t[0].uv.y, v1 = v0;
        for (int k = 1; k < 3; ++k) {
            u0 = std::min(u0, t[k].uv.x), u1 = std::max(u1, t[k].uv.x);
            v0 = std::min(v0, t[k].uv.y), v1 = std::max(v1, t[k].uv.y);
        }
        const int x0 = std::clamp(static_cast<int>(std::floor(mathf::Clamp01(u0) * w)) - 1, 0, entry.info.width - 1);
        const int x1 = std::clamp(static_cast<int>(std::ceil(mathf::Clamp01(u1) * w)) + 1, 1, entry.info.width);
        const int y0 = std::clamp(static_cast<int>(std::floor(mathf::Clamp01(v0) * h)) - 1, 0, entry.info.height - 1);
        const int y1 = std::clamp(static_cast<int>(std::ceil(mathf::Clamp01(v1) * h)) + 1, 1, entry.info.height);
        for (int by = y0 / OPAQUE_BLOCK; by <= (y1 - 1) / OPAQUE_BLOCK; ++by) {
            const uint8_t* row = entry.seeThroughBlocks.data() + static_cast<size_t>(by) * entry.blocksX;
            for (int bx = x0 / OPAQUE_BLOCK; bx <= (x1 - 1) / OPAQUE_BLOCK; ++bx)
                if (row[bx]) return false;
        }
        return true;
    };
    int runStart = 0;
    bool runOpaque = count >= 3 && opaqueUnder(vertices);
    for (int i = 3; i <= count; i += 3) {
        const bool opaque = i < count && opaqueUnder(vertices + i);
        if (i < count && opaque == runOpaque) continue;
        Submit(entry.texture, runOpaque, vertices + runStart, i - runStart);
        runStart = i;
        runOpaque = opaque;
    }
}

void SdlRenderer::DrawPlain(Color tint, const Vertex* vertices, int count) {
    plain.assign(vertices, vertices + count);
    for (Vertex& v : plain) v.color = Color{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
    Submit(nullptr, true, plain.data(), count);
}

void SdlRenderer::DrawDisjointTriangles(TextureId texture, const Vertex* vertices, int count) {
    count -= count % 3;
    if (!vertices || count <= 0 || clipping) return DrawTriangles(texture, vertices, count);
    const auto found = texture != 0 ? textures.find(texture) : textures.end();
    if (texture != 0 && (found == textures.end() || !found->second.opaque)) return DrawTriangles(texture, vertices, count);
    for (int i = 0; i < count; ++i)
        if (Byte(vertices[i].color.a) != 255) return DrawTriangles(texture, vertices, count);
    const Rect window{0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    // Half a pixel of slack for rounding; disjoint triangles cannot add up to more than they cover.
    if (AreaInside(vertices, count, window) < static_cast<double>(window.width) * window.height - 0.5)
        return DrawTriangles(texture, vertices, count);
    building.vertices.clear();
    building.draws.clear();
    tiles.clear();
    if (const RepeatingImage* image = texture != 0 ? RepeatingFor(found->second, vertices, count) : nullptr)
        return Submit(found->second.texture, true, vertices, count, 0, image);
    if (texture != 0 && TileGridOver(vertices, count, window, tiles)) {
        const SDL_Color c = ToSdl(vertices[0].color);
        Entry& entry = found->second;
        const bool untinted = c.r == 255 && c.g == 255 && c.b == 255;
        if (untinted && ground && !entry.groundTried) {
            entry.groundTried = true;
            entry.ground = ground->CopyOf(entry.texture, entry.info.width, entry.info.height);
        }
        return Submit(entry.texture, true, tiles.data(), static_cast<int>(tiles.size()), untinted ? entry.ground : 0);
    }
    DrawTriangles(texture, vertices, count);
}

const RepeatingImage* SdlRenderer::RepeatingFor(const Entry& entry, const Vertex* vertices, int count) const {
    if (!entry.repeating || count <= 0) return nullptr;
    const SDL_Color first = ToSdl(vertices[0].color);
    if (first.a != 255) return nullptr;
    for (int i = 1; i < count; ++i) {
        const SDL_Color c = ToSdl(vertices[i].color);
        if (c.r != first.r || c.g != first.g || c.b != first.b || c.a != 255) return nullptr;
    }
    return entry.repeating.get();
}

void SdlRenderer::Submit(SDL_Texture* texture, bool opaqueTexture, const Vertex* vertices, int count, unsigned groundTexture,
                         const RepeatingImage* repeating) {
    if (count <= 0) return;
    Draw draw;
    draw.texture = texture;
    draw.ground = groundTexture;
    draw.repeating = repeating;
    draw.blend = !opaqueTexture;
    draw.clipped = clipping;
    if (clipping) {
        const long left = std::lround(clip.x), top = std::lround(clip.y);
        const long right = std::lround(clip.x + clip.width), bottom = std::lround(clip.y + clip.height);
        draw.clip[0] = static_cast<int>(left);
        draw.clip[1] = static_cast<int>(top);
        draw.clip[2] = static_cast<int>(std::max(0L, right - left));
        draw.clip[3] = static_cast<int>(std::max(0L, bottom - top));
    }
    std::vector<SDL_Vertex>& out = building.vertices;
    draw.first = static_cast<int>(out.size());
    draw.count = count;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        const SDL_FPoint uv = repeating ? SDL_FPoint{v.uv.x, v.uv.y} : SDL_FPoint{mathf::Clamp01(v.uv.x), mathf::Clamp01(v.uv.y)};
        out.push_back(SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, ToSdl(v.color), uv});
        // Blending an opaque colour over anything gives that colour: the same picture, less work.
        draw.blend = draw.blend || out.back().color.a != 255;
    }
    // Consecutive draws of one texture under one clip go to the GPU as one.
    if (!building.draws.empty() && building.draws.back().SameState(draw)) building.draws.back().count += count;
    else building.draws.push_back(draw);
}

void SdlRenderer::SetClip(const Rect* windowRect) {
    clipping = windowRect != nullptr;
    if (clipping) clip = *windowRect;
}

// One clear of the window (in the canvas colour when the canvas fills it, else dark with the
// canvas filled), then the draws.
void SdlRenderer::Render(const Frame& frame) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const bool canvasFills = frame.canvas.x <= 0.0f && frame.canvas.y <= 0.0f &&
                             frame.canvas.x + frame.canvas.w >= static_cast<float>(frame.width) &&
                             frame.canvas.y + frame.canvas.h >= static_cast<float>(frame.height);
    const SDL_Color dark = ToSdl(LETTERBOX);
    const SDL_Color first = canvasFills ? frame.clear : dark;
    SDL_SetRenderDrawColor(renderer, first.r, first.g, first.b, first.a);
    SDL_RenderClear(renderer);
    if (!canvasFills) {
        SDL_SetRenderDrawColor(renderer, frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
        SDL_RenderFillRectF(renderer, &frame.canvas);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    bool clipOn = false;
    for (const Draw& d : frame.draws) {
        if (d.ground) {
            ground->Draw(d.ground, frame.vertices.data() + d.first, d.count, frame.width, frame.height);
            continue;
        }
        if (d.clipped) {
            const SDL_Rect r{d.clip[0], d.clip[1], d.clip[2], d.clip[3]};
            SDL_RenderSetClipRect(renderer, &r);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(renderer, nullptr);
            clipOn = false;
        }
        if (d.repeating) {
            const SDL_Rect r{d.clip[0], d.clip[1], d.clip[2], d.clip[3]};
            software->DrawRepeating(*d.repeating, frame.vertices.data() + d.first, d.count, d.clipped ? &r : nullptr);
            continue;
        }
        if (software) {
            software->Draw(d.texture, d.blend, frame.vertices.data() + d.first, d.count);
            continue;
        }
        const SDL_BlendMode mode = d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (d.texture) SDL_SetTextureBlendMode(d.texture, mode);
        else SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, d.texture, frame.vertices.data() + d.first, d.count, nullptr, 0);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderer::EndFrame() {
    SetClip(nullptr);
    presentedLast = invalid || !haveFrame || !building.SamePicture(shown);
    if (presentedLast) {
        SDL_SetRenderTarget(renderer, nullptr);
        Render(building);
        SDL_RenderPresent(renderer);
        invalid = false;
    }
    std::swap(building, shown);
    haveFrame = true;
    for (const Gone& g : freedAfterThisFrame) Free(g);
    freedAfterThisFrame.clear();
}

// ---------------------------------------------------------------- screenshots

// The window's back buffer is undefined once shown: the kept frame is drawn into it again and
// read (it is not shown; the next frame draws over it).
bool SdlRenderer::SaveScreenshot(const std::string& path) {
    if (!haveFrame) return false;
    Render(shown);
    std::vector<unsigned char> rgba(static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), shown.width * 4) != 0) return false;
    return WriteImage(path, shown.width, shown.height, rgba);
}

}  // namespace arc
