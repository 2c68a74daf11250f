/*
 * Finds the typeface once, opens it per size and outline on demand, and uses those cached fonts to
 * render and measure lines. Rendering and measuring share the same lookup, so they agree on the
 * clamped size. When no font can be had, rendering yields null and the metrics fall back to
 * estimates proportional to the pixel size.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Text.h"

namespace arc {

namespace {
bool Readable(const std::string& path) { return std::ifstream(path).good(); }

std::string FindFace() {
    const std::string& assets = Resources::AssetFolder();
    const std::string candidates[] = {
        (assets.empty() ? std::string(".") : assets) + "/fonts/" + SdlFonts::FACE_FILE,
        std::string("/usr/share/fonts/truetype/dejavu/") + SdlFonts::FACE_FILE,
    };
    for (const std::string& path : candidates)
        if (Readable(path)) return path;
    return {};
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, SdlFonts::MAX_PIXEL_SIZE); }
}  // namespace

// The flag is set before the search, so a missing face is looked for and logged only once.
const std::string& SdlFonts::FacePath() {
    if (!searched) {
        searched = true;
        facePath = FindFace();
        if (facePath.empty()) Debug::LogError(std::string("font not found: ") + FACE_FILE + " (install fonts-dejavu-core)");
    }
    return facePath;
}

// TTF_CloseFont needs SDL_ttf still running, which is why the backend drops its renderer before
// TTF_Quit.
SdlFonts::~SdlFonts() {
    for (auto& entry : fonts) TTF_CloseFont(entry.second);
}

// The key holds the clamped values, so sizes 0 and 1 share one font. Fonts stay owned by the
// cache; callers must not close them. A failed open is not cached, so the next call tries again.
TTF_Font* SdlFonts::Font(int pixelSize, int outlinePixels) {
    const auto key = std::make_pair(ClampSize(pixelSize), std::clamp(outlinePixels, 0, MAX_PIXEL_SIZE));
    const auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    if (FacePath().empty()) return nullptr;
    TTF_Font* font = TTF_OpenFont(facePath.c_str(), key.first);
    if (!font) {
        Debug::LogError(std::string("cannot open the font ") + facePath + ": " + TTF_GetError());
        return nullptr;
    }
    if (key.second > 0) TTF_SetFontOutline(font, key.second);
    fonts.emplace(key, font);
    return font;
}

SDL_Surface* SdlFonts::RenderLine(std::string_view utf8, int pixelSize, int outlinePixels) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = Font(pixelSize, outlinePixels);
    if (!font) return nullptr;
    const std::string text(utf8);  // SDL_ttf wants the terminating zero
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) Debug::LogWarning(std::string("cannot render text: ") + TTF_GetError());
    return surface;
}

// The estimate takes 0.6 of the size per character: 10 characters at size 20 come to 120 pixels.
float SdlFonts::Measure(std::string_view utf8, int pixelSize) {
    TTF_Font* font = Font(pixelSize, 0);
    if (!font) return static_cast<float>(Utf8Length(utf8)) * 0.6f * static_cast<float>(ClampSize(pixelSize));
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float SdlFonts::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize, 0);
    if (!font) return 1.17f * static_cast<float>(ClampSize(pixelSize));
    return static_cast<float>(TTF_FontLineSkip(font));
}

}  // namespace arc
