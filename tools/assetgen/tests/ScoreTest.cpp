// Score files and their rendering: what the data says is what is heard.

#include "Renderer.h"
#include "ScoreParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace arc::assetgen {
namespace {

const char* const HEADER = "tempo 120\nmeter 4\nbars 4\n";  // four bars of four half-second beats

const char* const LEAD =
    "instrument lead\n"
    "  wave sine\n"
    "  envelope attack=0.01 decay=0 sustain=1 release=0.1\n";

// The body starts on line 7.
Score Parse(const std::string& body) { return ParseScore(std::string(HEADER) + LEAD + body, "test.score"); }

TEST(NoteNames, MapToMidiNumbersAndRejectAnythingElse) {
    const struct { const char* name; int midi; } cases[] = {
        {"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C-1", 0}, {"H2", -1}, {"C", -1}, {"r", -1}};
    for (const auto& c : cases) EXPECT_EQ(NoteNameToMidi(c.name), c.midi) << c.name;
}

TEST(ScoreParser, ReportsTheFileAndLineOfEachMistake) {
    const struct { const char* body; const char* where; } cases[] = {
        {"pattern p\n  C5:3 |\n", "test.score:8: expected a full bar"},  // a bar of 3 beats
        {"pattern p\n  C5:x\n", "test.score:8: expected note:beats"},
        {"track t nobody\n", "test.score:7: expected an instrument defined earlier"},
        {"track t lead\n  missing\n", "test.score:8: expected a pattern name"},
        {"flavour sweet\n", "test.score:7: expected a directive"},
        {"instrument x\n  wave sine levle=1\n", "test.score:8: expected key=number"},
        {"pattern p\n  C5:4 | C5:4 | C5:4 |\ntrack t lead\n  p p\n", "test.score:10: expected tracks no longer"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const ScoreError& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

TEST(ScoreParser, LaysOutRepeatedTransposedPatternsAfterRests) {
    const Score score = Parse("pattern p\n  C5:2 E5+G5:2\ntrack t lead\n  . p^2*2\n");
    ASSERT_EQ(score.notes.size(), 6u);  // (C5, E5, G5) twice
    EXPECT_DOUBLE_EQ(score.notes[0].startBeat, 4.0);  // after one bar of rest
    EXPECT_EQ(score.notes[0].midiNote, 74);           // C5 up a whole tone
    EXPECT_DOUBLE_EQ(score.notes[3].startBeat, 8.0);  // second copy, one pattern (4 beats) later
}

TEST(ScoreParser, ReadsDrumGridsWithAccentsAndGhostNotes) {
    const Score score = Parse("drums d steps=4\n  lead X.xo\ntrack t drums\n  d\n");
    ASSERT_EQ(score.notes.size(), 3u);
    EXPECT_DOUBLE_EQ(score.notes[1].startBeat, 2.0);
    EXPECT_GT(score.notes[0].velocity, score.notes[1].velocity);
    EXPECT_GT(score.notes[1].velocity, score.notes[2].velocity);
    EXPECT_EQ(score.notes[0].midiNote, 69);  // a drum hit plays its instrument's key
}

TEST(Renderer, LoopsWrapWithoutAStepEvenWhenANoteRingsOverTheEnd) {
    // The last note's release runs past the loop end and must sound again at the start.
    const Score score = Parse("loop\nloudness -18\npattern p\n  A4:4 | r:3 A4:1 |\ntrack t lead\n  p p\n");
    const std::vector<float> samples = RenderScore(score);
    ASSERT_EQ(samples.size(), 352800u);  // 16 beats of 0.5 s
    double largestStep = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, static_cast<double>(std::fabs(samples[i] - samples[i - 1])));
    EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep);
    EXPECT_GT(std::fabs(samples[100]), 0.001f);  // the tail is there
}

TEST(Renderer, MeetsTheLoudnessTargetAndRendersTheSameEveryTime) {
    const Score score = Parse("loop\nloudness -20\npattern p\n  A4:2 C5:2 | E5:4 |\ntrack t lead\n  p\n");
    const std::vector<float> first = RenderScore(score);
    double energy = 0.0;
    for (float s : first) energy += static_cast<double>(s) * s;
    EXPECT_NEAR(10.0 * std::log10(energy / static_cast<double>(first.size())), -20.0, 0.1);
    EXPECT_EQ(first, RenderScore(score));
}

}  // namespace
}  // namespace arc::assetgen
