#pragma once
// Line breaking for text labels, measured with the renderer's font metrics in window pixels.
//
// Lines end at every '\n' and, when a maximum width is given, before the word that would pass
// it (words are separated by spaces; trailing spaces do not count). A word wider than a whole
// line is split between characters, and SplitWord() says so (shrink-to-fit then tries a smaller
// size instead). The buffers are kept, so laying out the same text again allocates nothing.
#include <string_view>
#include <vector>

namespace arc {

class IRenderer;

struct TextLine {
    size_t begin = 0;  // byte range in the text
    size_t end = 0;
    float width = 0.0f;  // pixels
};

class TextLayout {
public:
    static constexpr float NO_WRAP = 0.0f;

    // maxWidth in pixels; NO_WRAP (or less) keeps each paragraph on one line.
    void Build(std::string_view text, int pixelSize, float maxWidth, float lineSpacing, IRenderer& metrics);

    const std::vector<TextLine>& Lines() const { return lines; }
    std::string_view LineText(std::string_view text, size_t index) const;
    // Widest line; height from the top of the first line to the bottom of the last (pixels).
    float Width() const { return width; }
    float Height() const;
    float LineHeight() const { return lineHeight; }
    float LineAdvance() const { return lineHeight * spacing; }
    bool SplitWord() const { return splitWord; }

private:
    void BreakParagraph(size_t begin, size_t end);
    size_t LongestFittingEnd(size_t lineStart, size_t wordStart, size_t wordEnd);
    void PushLine(size_t begin, size_t end);
    float Measure(size_t begin, size_t end) const;

    std::string_view source;
    IRenderer* metrics = nullptr;
    int pixelSize = 0;
    float maxWidth = NO_WRAP;
    float lineHeight = 0.0f;
    float spacing = 1.0f;
    float width = 0.0f;
    bool splitWord = false;
    std::vector<TextLine> lines;
};

}  // namespace arc
