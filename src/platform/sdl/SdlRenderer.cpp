#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ImageDecode.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/sdl/AlphaBleed.h"
#include "platform/sdl/TileSplit.h"

namespace arc {

namespace {
const Color LETTERBOX{0.0f, 0.0f, 0.0f, 1.0f};

Uint8 Byte(float channel) { return static_cast<Uint8>(std::lround(mathf::Clamp01(channel) * 255.0f)); }
SDL_Color ToSdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - static_cast<long>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool WriteImage(const std::string& path, int width, int height, std::vector<unsigned char>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a screenshot is opaque
    if (EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg"))
        return stbi_write_jpg(path.c_str(), width, height, 4, rgba.data(), 92) != 0;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

void Prepare(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info;
    canUseTargets = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    SyncOutputSize();
}

SdlRenderer::~SdlRenderer() {
    for (auto& entry : textures) SDL_DestroyTexture(entry.second.texture);
    if (frameTarget) SDL_DestroyTexture(frameTarget);
    SDL_DestroyRenderer(renderer);
}

std::string SdlRenderer::DriverName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

void SdlRenderer::SyncOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    outputWidth = w;
    outputHeight = h;
    Screen::SetWindowPixelSize(w, h);
}

// ---------------------------------------------------------------- textures

TextureId SdlRenderer::Adopt(SDL_Texture* texture, int width, int height) {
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
    BleedColourIntoTransparentPixels(image.rgba.data(), w, h);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture) SDL_UpdateTexture(texture, nullptr, image.rgba.data(), w * 4);
    if (!texture) {
        Debug::LogError("cannot make a texture of " + path + ": " + SDL_GetError());
        return {};
    }
    Prepare(texture);
    return textures.at(Adopt(texture, w, h)).info;
}

void SdlRenderer::ReleaseTexture(TextureId id) {
    const auto found = textures.find(id);
    if (found == textures.end()) return;
    Entry& entry = found->second;
    if (--entry.holders > 0) return;
    if (entry.isText) textCache.erase(entry.key);
    SDL_DestroyTexture(entry.texture);
    textures.erase(found);
}

TextureInfo SdlRenderer::RenderTextLine(std::string_view utf8, int pixelSize, int outlinePixels) {
    TextKey key{std::string(utf8), pixelSize, std::max(0, outlinePixels)};
    const auto cached = textCache.find(key);
    if (cached != textCache.end()) {
        Entry& entry = textures.at(cached->second);
        ++entry.holders;
        return entry.info;
    }
    SDL_Surface* surface = fonts.RenderLine(utf8, pixelSize, key.outline);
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

bool SdlRenderer::EnsureFrameTarget() {
    if (!canUseTargets) return false;
    if (frameTarget && targetWidth == outputWidth && targetHeight == outputHeight) return true;
    if (frameTarget) SDL_DestroyTexture(frameTarget);
    frameTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight);
    if (!frameTarget) {
        Debug::LogWarning(std::string("drawing without a frame texture: ") + SDL_GetError());
        canUseTargets = false;
        return false;
    }
    SDL_SetTextureBlendMode(frameTarget, SDL_BLENDMODE_NONE);
    targetWidth = outputWidth;
    targetHeight = outputHeight;
    return true;
}

void SdlRenderer::BeginFrame(Color clear) {
    SyncOutputSize();
    SDL_SetRenderTarget(renderer, EnsureFrameTarget() ? frameTarget : nullptr);
    SetClip(nullptr);
    const SDL_Color dark = ToSdl(LETTERBOX), fill = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, dark.r, dark.g, dark.b, dark.a);
    SDL_RenderClear(renderer);
    const Rect view = Screen::CanvasViewport();
    const SDL_FRect area{view.x, view.y, view.width, view.height};
    SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, fill.a);
    SDL_RenderFillRectF(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawTriangles(TextureId texture, const Vertex* vertices, int count) {
    count -= count % 3;
    if (!vertices || count <= 0) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        const auto found = textures.find(texture);
        if (found == textures.end()) return;  // released: drawing it as a plain shape would be worse
        sdlTexture = found->second.texture;
    }
    if (!sdlTexture || InsideOneTile(vertices, count)) return Submit(sdlTexture, vertices, count);
    const Rect view = clipping ? clip : Rect{0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    tiles.clear();
    SplitAtTileEdges(vertices, count, view, tiles);
    Submit(sdlTexture, tiles.data(), static_cast<int>(tiles.size()));
}

void SdlRenderer::Submit(SDL_Texture* texture, const Vertex* vertices, int count) {
    if (count <= 0) return;
    batch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& out = batch[static_cast<size_t>(i)];
        out.position = SDL_FPoint{v.position.x, v.position.y};
        out.color = ToSdl(v.color);
        out.tex_coord = SDL_FPoint{mathf::Clamp01(v.uv.x), mathf::Clamp01(v.uv.y)};
    }
    SDL_RenderGeometry(renderer, texture, batch.data(), count, nullptr, 0);
}

void SdlRenderer::SetClip(const Rect* windowRect) {
    clipping = windowRect != nullptr;
    if (!clipping) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    clip = *windowRect;
    const long left = std::lround(clip.x), top = std::lround(clip.y);
    const long right = std::lround(clip.x + clip.width), bottom = std::lround(clip.y + clip.height);
    const SDL_Rect r{static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::max(0L, right - left)),
                     static_cast<int>(std::max(0L, bottom - top))};
    SDL_RenderSetClipRect(renderer, &r);
}

void SdlRenderer::EndFrame() {
    SetClip(nullptr);
    if (frameTarget && canUseTargets) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, frameTarget, nullptr, nullptr);
    } else {
        keptWidth = outputWidth;
        keptHeight = outputHeight;
        keptFrame.resize(static_cast<size_t>(keptWidth) * static_cast<size_t>(keptHeight) * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, keptFrame.data(), keptWidth * 4);
    }
    SDL_RenderPresent(renderer);
    haveFrame = true;
}

// ---------------------------------------------------------------- screenshots

bool SdlRenderer::ReadFrame(std::vector<unsigned char>& rgba) {
    if (!frameTarget || !canUseTargets) {
        rgba = keptFrame;
        return !rgba.empty();
    }
    rgba.resize(static_cast<size_t>(targetWidth) * static_cast<size_t>(targetHeight) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, frameTarget);
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), targetWidth * 4) == 0;
    SDL_SetRenderTarget(renderer, previous);
    return ok;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    std::vector<unsigned char> rgba;
    if (!haveFrame || !ReadFrame(rgba)) return false;
    const bool target = frameTarget && canUseTargets;
    return WriteImage(path, target ? targetWidth : keptWidth, target ? targetHeight : keptHeight, rgba);
}

}  // namespace arc
