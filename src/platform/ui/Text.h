#pragma once
// A text label: UTF-8 text in the object's rectangle.
//
// fontSize is in canvas units; alignment places the block of lines (TextAnchor numbers); wrap
// breaks lines at the rectangle's width; bestFit shrinks the size (down to minFontSize) until
// the text fits the rectangle without splitting words; lineSpacing multiplies the line height;
// an outlineWidth above 0 draws an outline of that many canvas units in outlineColor under the
// glyphs. Labels do not catch pointers unless raycastTarget is set.
//
// Each line is rasterized once into a texture of the label's own, at the window's pixel size, and
// drawn from there every frame (scaled with the object, so a pulsing label is not re-rendered).
// The textures are made again only when the text, the sizes, the wrap width or the window's scale
// change, and released when the label is destroyed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace arc {

class Text : public Graphic {
public:
    Text();

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minFontSize = 10;
    float lineSpacing = 1.0f;
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;

    // As of the last time the label was drawn: the size used (bestFit may have shrunk it) and
    // the lines it was broken into.
    int FontSizeUsed() const { return usedSize; }
    size_t LineCount() const { return layout.Lines().size(); }
    std::string_view Line(size_t index) const { return layout.LineText(laidText, index); }

    void Draw(UiDrawContext& ctx) override;

protected:
    void OnDestroy() override;

private:
    // Everything the lines and their textures depend on.
    struct Settings {
        int fontSize = 0;
        int minFontSize = 0;
        bool wrap = false;
        bool bestFit = false;
        float lineSpacing = 0.0f;
        float outlineWidth = 0.0f;
        Vec2 size;
        float windowScale = 0.0f;
        bool operator==(const Settings&) const = default;
    };
    struct LineTextures {
        TextureInfo fill;
        TextureInfo outline;
    };

    Settings Current(const Rect& rect, float windowScale) const;
    void Rebuild(IRenderer& renderer, const Settings& settings);
    int BestFitSize(IRenderer& renderer, const Settings& settings);
    bool Fits(IRenderer& renderer, const Settings& settings, int size);
    void DrawTexture(UiDrawContext& ctx, const TextureInfo& texture, Vec2 offsetPixels, Color color) const;
    void ReleaseTextures();

    std::string laidText;  // the text the lines and textures were made from
    Settings laid;
    TextLayout layout;
    std::vector<LineTextures> textures;
    IRenderer* textureOwner = nullptr;
    int usedSize = 0;
    int outlinePixels = 0;
};

}  // namespace arc
