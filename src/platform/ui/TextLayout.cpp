/*
 * Splits text into lines, stored as byte ranges with their pixel widths. Build cuts the text at
 * newlines, BreakParagraph fills each line greedily with words, and PushLine records the result
 * and the widest line so far. The layout keeps a view of the text, not a copy, and LineText must
 * be given the same text for its ranges to fit.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/Renderer.h"
#include "platform/Text.h"

namespace arc {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

void TextLayout::Build(std::string_view text, int size, float wrapWidth, float lineSpacing, IRenderer& m) {
    source = text;
    metrics = &m;
    pixelSize = size;
    maxWidth = wrapWidth;
    spacing = lineSpacing;
    lineHeight = m.LineHeight(size);
    width = 0.0f;
    splitWord = false;
    lines.clear();
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        BreakParagraph(start, end);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
}

std::string_view TextLayout::LineText(std::string_view text, size_t index) const {
    const TextLine& l = lines[index];
    return text.substr(l.begin, l.end - l.begin);
}

float TextLayout::Height() const {
    if (lines.empty()) return 0.0f;
    // The spacing applies only between lines: three lines of height 20 at spacing 1.5 give 2 * 30
    // + 20 = 80.
    return static_cast<float>(lines.size() - 1) * LineAdvance() + lineHeight;
}

void TextLayout::BreakParagraph(size_t begin, size_t end) {
    if (maxWidth <= NO_WRAP) return PushLine(begin, end);
    // lineStart..lineEnd holds the words accepted so far, and pos is where the search for the next
    // word resumes.
    size_t lineStart = begin, lineEnd = begin, pos = begin;
    while (true) {
        size_t wordStart = pos;
        while (wordStart < end && IsSpace(source[wordStart])) ++wordStart;
        if (wordStart >= end) break;
        size_t wordEnd = wordStart;
        while (wordEnd < end && !IsSpace(source[wordEnd])) ++wordEnd;
        // Measured from the line's start, spaces included. With one pixel per character and a
        // limit of 4, "aa bbb" accepts "aa", finds 6 too wide, pushes 0..2 and restarts at 3.
        if (Measure(lineStart, wordEnd) <= maxWidth) {
            lineEnd = pos = wordEnd;
        } else if (lineEnd > lineStart) {
            // The word starts the next line; measure it again there.
            PushLine(lineStart, lineEnd);
            lineStart = lineEnd = pos = wordStart;
        } else {
            // No word is on the line yet, so a fresh line would not help and the word itself is
            // cut.
            const size_t cut = LongestFittingEnd(lineStart, wordStart, wordEnd);
            splitWord = true;
            PushLine(lineStart, cut);
            lineStart = lineEnd = pos = cut;
        }
    }
    // Also runs for an empty paragraph, so a blank line in the text still takes up height.
    PushLine(lineStart, lineEnd);
}

size_t TextLayout::LongestFittingEnd(size_t lineStart, size_t wordStart, size_t wordEnd) {
    // At least one character per line, so a very narrow label still makes progress.
    size_t best = Utf8Next(source, wordStart);
    while (best < wordEnd) {
        const size_t next = Utf8Next(source, best);
        if (next > wordEnd || Measure(lineStart, next) > maxWidth) break;
        best = next;
    }
    return std::min(best, wordEnd);
}

void TextLayout::PushLine(size_t begin, size_t end) {
    while (end > begin && IsSpace(source[end - 1])) --end;
    // Measured after the trailing spaces are dropped, so they do not shift centred or
    // right-aligned lines.
    const float w = end > begin ? Measure(begin, end) : 0.0f;
    width = std::max(width, w);
    lines.push_back(TextLine{begin, end, w});
}

float TextLayout::Measure(size_t begin, size_t end) const {
    return metrics->MeasureText(source.substr(begin, end - begin), pixelSize);
}

}  // namespace arc
