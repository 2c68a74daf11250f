#pragma once
// The game's one typeface, DejaVu Sans Bold, opened through SDL2_ttf at each pixel size the game
// asks for. Looked up in <asset folder>/fonts/ first (the build copies it there), then in Debian's
// fonts-dejavu-core folder. Needs TTF_Init before construction and TTF_Quit after destruction.
#include <map>
#include <string>
#include <string_view>
#include <utility>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace arc {

class SdlFonts {
public:
    static constexpr const char* FACE_FILE = "DejaVuSans-Bold.ttf";
    static constexpr int MAX_PIXEL_SIZE = 1024;

    SdlFonts() = default;
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Where the face was found; empty when it was not (text then measures with fixed metrics
    // and renders nothing). Looked up at the first use, after the game has set its folders.
    const std::string& FacePath();

    // The line in white, alpha carrying coverage. With an outline: the glyphs' edges stroked that
    // many pixels to either side, on a surface 2 x outline larger each way, to be drawn under the
    // plain line. Null for an empty line or without a face. The caller frees the surface.
    SDL_Surface* RenderLine(std::string_view utf8, int pixelSize, int outlinePixels);
    float Measure(std::string_view utf8, int pixelSize);
    float LineHeight(int pixelSize);

private:
    // Opened on first use and kept: one font object per (size, outline), since the outline is a
    // setting of the object and switching it would throw away the glyph cache.
    TTF_Font* Font(int pixelSize, int outlinePixels);

    std::string facePath;
    bool searched = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts;
};

}  // namespace arc
