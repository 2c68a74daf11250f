/*
 * Turns score text into a Score in two passes. The first takes the lines in order: an unindented
 * line is a directive, and an indented one belongs to the block that the last directive opened.
 * Instruments go straight into the score, while patterns and tracks are kept aside. Once all lines
 * are read, Resolve lays the patterns out along each track as note events in beats. The first
 * mistake ends the parse with a ScoreError, so no half-read score is returned.
 */
#include "ScoreParser.h"

#include "ScoreKeywords.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace arc::assetgen {
namespace {

// One source line cut into words, with its comment removed. The number counts from 1 and goes into
// error messages.
struct Line {
    int number = 0;
    bool indented = false;
    std::vector<std::string> words;
};

// One step of a pattern, in beats from the pattern's start. A chord is a single entry with several
// pitches, which Resolve splits into one event per pitch.
struct PatternNote {
    double offset = 0.0;
    double length = 0.0;
    std::vector<int> pitches;  // MIDI notes; for drum hits the instrument index
    double velocity = 1.0;
};

// A named pattern, stored once and copied by Resolve for each use. The drums flag decides what the
// pitches of its notes mean.
struct Pattern {
    bool drums = false;
    double lengthBeats = 0.0;
    std::vector<PatternNote> notes;
};

// One word of a track line, such as "p^2*2". The line is kept because an unknown pattern is only
// found in Resolve, after the reading is over.
struct TrackItem {
    std::string pattern;  // "." is a bar of rest
    int transpose = 0;
    int repeat = 1;
    int line = 0;
};

struct Track {
    int instrument = -1;  // -1: a drum track
    std::vector<TrackItem> items;
};

using Options = std::map<std::string, double>;

// Accepts a decimal number or a fraction: "3/4" gives 0.75, while a zero divisor is refused. The
// text is cut at its first slash and both sides go through this function again.
bool ParseNumber(const std::string& text, double& value) {
    const auto slash = text.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) {
        double a = 0.0, b = 0.0;
        if (!ParseNumber(text.substr(0, slash), a) || !ParseNumber(text.substr(slash + 1), b) || b == 0.0)
            return false;
        value = a / b;
        return true;
    }
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "2x" fails. Empty text needs its own test, because
    // strtod then stops at the start, which is also the end.
    return !text.empty() && end == text.c_str() + text.size();
}

// Empty parts in the middle are kept, but getline yields none after a final separator: "C5:" gives
// one part, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// Holds the state of a single parse. The block and the fields that go with it are set by the Start
// methods and read by the line methods, so a line method may only run after its Start method.
class Parser {
public:
    // The parameter hides the member and has been moved from by the time the body runs, so the
    // name has to be read through this.
    explicit Parser(std::string source) : source(std::move(source)) { score.sourceName = this->source; }

    Score Run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            // Blank and comment lines are counted too, so that the reported numbers match the
            // file. They do not end a block.
            ++number;
            Line line = Tokenize(raw, number);
            if (!line.words.empty()) Dispatch(line);
        }
        // The length may stand anywhere in the file, so it can only be missed here, and the error
        // names the last line.
        if (score.lengthBeats <= 0.0) Fail(number, "a length (\"bars N\" or \"seconds S\")");
        Resolve();
        return score;
    }

private:
    enum class Block { None, Instrument, Pattern, Drums, Track };

    std::string source;
    Score score;
    Block block = Block::None;
    std::map<std::string, Pattern> patterns;
    std::string currentPattern;
    // Steps per bar of the drum pattern being read; DrumLine divides by it, so it must stay at 1
    // or more.
    int drumSteps = 16;
    std::vector<Track> tracks;
    double cursor = 0.0;  // beats into the pattern being read
    // Where the current bar began, in the same beats as the cursor; each "|" moves it up.
    double barStart = 0.0;

    // Being noreturn lets callers such as FindInstrument end with a call to it and no return
    // value.
    [[noreturn]] void Fail(int line, const std::string& expected) const {
        throw ScoreError(source + ":" + std::to_string(line) + ": expected " + expected);
    }

    static Line Tokenize(const std::string& raw, int number) {
        Line line;
        line.number = number;
        // A comment starts at a '#' that begins a word, so sharps such as F#4 stay notes.
        std::size_t comment = raw.find('#');
        while (comment != std::string::npos && comment > 0 && raw[comment - 1] != ' ' && raw[comment - 1] != '\t')
            comment = raw.find('#', comment + 1);
        // With no comment the position is npos, and substr then takes the whole line.
        const std::string text = raw.substr(0, comment);
        // Has to be read from the text itself, since extracting the words skips the leading
        // blanks.
        line.indented = !text.empty() && (text[0] == ' ' || text[0] == '\t');
        std::istringstream words(text);
        for (std::string word; words >> word;) line.words.push_back(word);
        return line;
    }

    double Number(const Line& line, size_t index, const std::string& what) const {
        double value = 0.0;
        if (index >= line.words.size() || !ParseNumber(line.words[index], value)) Fail(line.number, what);
        return value;
    }

    // Checks every word from `first` on before anything is stored by the caller, so a misspelt key
    // stops the parse instead of being ignored. If a key is given twice, the last value counts.
    Options Keys(const Line& line, size_t first, const std::vector<const char*>& allowed) const {
        Options options;
        for (size_t i = first; i < line.words.size(); ++i) {
            const std::string& word = line.words[i];
            const auto equals = word.find('=');
            const std::string key = word.substr(0, equals);
            bool known = false;
            for (const char* name : allowed) known = known || key == name;
            double value = 0.0;
            if (equals == std::string::npos || !known || !ParseNumber(word.substr(equals + 1), value)) {
                std::string list;
                for (const char* name : allowed) list += std::string(" ") + name;
                Fail(line.number, "key=number with a key among" + list + ", found \"" + word + "\"");
            }
            options[key] = value;
        }
        return options;
    }

    // Reads key=number words from `first` on into the fields the table names; other keys that
    // the caller handles itself are passed in `extra` and returned with the rest.
    template <typename T>
    Options ReadFields(const Line& line, size_t first, const FieldTable<T>& table, T& target,
                       std::vector<const char*> extra = {}) const {
        // The table's keys join the caller's, so that Keys accepts both and names both in its
        // error.
        for (const auto& field : table) extra.push_back(field.first);
        const Options options = Keys(line, first, extra);
        for (const auto& field : table) {
            // A key that is absent leaves its field alone, so defaults and values from earlier
            // lines stay.
            const auto found = options.find(field.first);
            if (found != options.end()) target.*(field.second) = found->second;
        }
        return options;
    }

    void Dispatch(const Line& line) {
        if (line.indented) return BlockLine(line);
        // Any unindented line closes the open block, even one like "tempo" that opens none.
        block = Block::None;
        const std::string& word = line.words[0];
        // Values are used as they stand when the line is read. "seconds 30" after "tempo 120"
        // gives 60 beats, and a later tempo line does not change that; "bars" depends on the meter
        // in the same way, so tempo and meter belong first.
        if (word == "tempo") score.tempo = Number(line, 1, "beats per minute");
        else if (word == "meter") score.meter = static_cast<int>(Number(line, 1, "beats per bar"));
        else if (word == "bars") score.lengthBeats = Number(line, 1, "a bar count") * std::max(score.meter, 1);
        else if (word == "seconds") score.lengthBeats = Number(line, 1, "seconds") * score.tempo / 60.0;
        else if (word == "loop") score.loop = true;
        else if (word == "loudness") {
            score.hasLoudness = true;
            score.loudnessDb = Number(line, 1, "a loudness in dBFS");
        } else if (word == "peak") score.peakDb = Number(line, 1, "a peak level in dBFS");
        else if (word == "echo") ReadFields(line, 1, ECHO_KEYS, score.echo);
        else if (word == "reverb") ReadFields(line, 1, REVERB_KEYS, score.reverb);
        else if (word == "instrument") StartInstrument(line);
        else if (word == "pattern" || word == "drums") StartPattern(line);
        else if (word == "track") StartTrack(line);
        else Fail(line.number, "a directive (tempo meter bars seconds loop loudness peak echo reverb "
                               "instrument pattern drums track), found \"" + word + "\"");
    }

    std::string Name(const Line& line, size_t index) const {
        if (index >= line.words.size()) Fail(line.number, "a name");
        return line.words[index];
    }

    // The index stays valid for the whole parse because instruments are only ever appended. If two
    // share a name, the first is found.
    int FindInstrument(const std::string& name, int lineNumber) const {
        for (size_t i = 0; i < score.instruments.size(); ++i)
            if (score.instruments[i].name == name) return static_cast<int>(i);
        Fail(lineNumber, "an instrument defined earlier, found \"" + name + "\"");
    }

    void StartInstrument(const Line& line) {
        InstrumentSpec instrument;
        instrument.name = Name(line, 1);
        // Added before its settings are read; the indented lines then edit the last instrument in
        // the list.
        score.instruments.push_back(instrument);
        block = Block::Instrument;
    }

    void StartPattern(const Line& line) {
        currentPattern = Name(line, 1);
        // Note and drum patterns share one set of names. The check has to come before the lookup
        // below, which creates the entry.
        if (patterns.count(currentPattern)) Fail(line.number, "a new pattern name, \"" + currentPattern + "\" is taken");
        Pattern& pattern = patterns[currentPattern];
        pattern.drums = line.words[0] == "drums";
        if (pattern.drums) {
            const Options options = Keys(line, 2, {"steps"});
            // A drum pattern without steps goes back to 16 rather than keeping the count of the
            // pattern before it.
            drumSteps = options.count("steps") ? std::max(1, static_cast<int>(options.at("steps"))) : 16;
        }
        cursor = barStart = 0.0;
        block = pattern.drums ? Block::Drums : Block::Pattern;
    }

    // The instrument must already be defined, but the patterns the track plays may follow later,
    // since they are looked up in Resolve. The word "drums" always means a drum track, even if an
    // instrument has that name.
    void StartTrack(const Line& line) {
        Track track;
        const std::string target = Name(line, 2);
        track.instrument = target == "drums" ? -1 : FindInstrument(target, line.number);
        tracks.push_back(track);
        block = Block::Track;
    }

    void BlockLine(const Line& line) {
        switch (block) {
            case Block::Instrument: return InstrumentLine(line);
            case Block::Pattern: return NoteLine(line);
            case Block::Drums: return DrumLine(line);
            case Block::Track: return TrackLine(line);
            // Reached by an indented line before the first block, or after a directive that takes
            // no block.
            case Block::None: Fail(line.number, "a directive at the start of the line");
        }
    }

    void InstrumentLine(const Line& line);
    void WaveLine(const Line& line);
    void NoteLine(const Line& line);
    void DrumLine(const Line& line);
    void TrackLine(const Line& line);
    void Resolve();
};

void Parser::InstrumentLine(const Line& line) {
    InstrumentSpec& in = score.instruments.back();
    const std::string& word = line.words[0];
    if (word == "wave") return WaveLine(line);
    if (word == "envelope") {
        const Options options = ReadFields(line, 1, ENVELOPE_KEYS, in.envelope, {"linear"});
        // The flag is not a double, so it is passed as an extra key. Any nonzero number turns it
        // on, and an envelope line without it turns it off.
        in.envelope.linear = options.count("linear") && options.at("linear") != 0.0;
    } else if (word == "filter") {
        // The mode is a plain word, so the key=number words start one place later than on other
        // lines.
        const auto mode = FILTER_MODES.find(Name(line, 1));
        if (mode == FILTER_MODES.end()) Fail(line.number, "a filter mode (lowpass highpass bandpass)");
        in.filter.mode = mode->second;
        ReadFields(line, 2, FILTER_KEYS, in.filter);
    } else if (MODULATION_KEYS.count(word)) {
        ReadFields(line, 1, MODULATION_KEYS.at(word), in);
    } else if (LEVEL_KEYS.count(word)) {
        in.*(LEVEL_KEYS.at(word)) = Number(line, 1, "a number after " + word);
    } else if (word == "key") {
        in.key = NoteNameToMidi(Name(line, 1));
        if (in.key < 0) Fail(line.number, "a note name such as C2");
    } else {
        Fail(line.number, "an instrument setting (wave envelope filter pitch vibrato tremolo gain gate echo "
                          "reverb key), found \"" + word + "\"");
    }
}

// Each wave line adds one more oscillator to the instrument; RenderVoice sums them.
void Parser::WaveLine(const Line& line) {
    const auto wave = WAVES.find(Name(line, 1));
    if (wave == WAVES.end()) Fail(line.number, "a wave (sine triangle saw square noise fm pluck)");
    OscillatorSpec osc;
    osc.wave = wave->second;
    const Options options = ReadFields(line, 2, WAVE_KEYS, osc, {"voices"});
    // The count is cut to a whole number and raised to at least one: 2.9 gives 2 and 0 gives 1.
    if (options.count("voices")) osc.voices = std::max(1, static_cast<int>(options.at("voices")));
    score.instruments.back().oscillators.push_back(osc);
}

// Reads notes one after another. The cursor is a member, so the next line of the same pattern
// carries on where this one stopped, even in the middle of a bar.
void Parser::NoteLine(const Line& line) {
    Pattern& pattern = patterns[currentPattern];
    for (const std::string& word : line.words) {
        if (word == "|") {
            // The tolerance absorbs rounding, as lengths such as 1/3 do not add up exactly. In a
            // meter of 4, "C5:3 |" is one beat short and fails; a meter of 0 or less turns the
            // check off.
            if (score.meter > 0 && std::fabs(cursor - barStart - score.meter) > 1e-6)
                Fail(line.number, "a full bar of " + std::to_string(score.meter) + " beats before \"|\", found " +
                                      std::to_string(cursor - barStart));
            barStart = cursor;
            continue;
        }
        const std::vector<std::string> parts = Split(word, ':');
        PatternNote note;
        note.offset = cursor;
        // The count is tested first, so that parts[1] and parts[2] are read only when they exist.
        if (parts.size() < 2 || parts.size() > 3 || !ParseNumber(parts[1], note.length) || note.length <= 0.0 ||
            (parts.size() == 3 && !ParseNumber(parts[2], note.velocity)))
            Fail(line.number, "note:beats[:velocity] such as C5:1/2 or r:1, found \"" + word + "\"");
        // A rest stores no note and only moves the cursor, so it still counts towards the bar and
        // the pattern's length.
        if (parts[0] != "r") {
            for (const std::string& name : Split(parts[0], '+')) {
                const int midi = NoteNameToMidi(name);
                if (midi < 0) Fail(line.number, "a note name such as C5 or F#4, found \"" + name + "\"");
                note.pitches.push_back(midi);
            }
            pattern.notes.push_back(note);
        }
        cursor += note.length;
    }
    pattern.lengthBeats = cursor;
}

// Each line is one instrument's grid and starts again at step 0, so the lines of a pattern sound
// together instead of following each other.
void Parser::DrumLine(const Line& line) {
    Pattern& pattern = patterns[currentPattern];
    const int instrument = FindInstrument(line.words[0], line.number);
    std::string grid;
    for (size_t i = 1; i < line.words.size(); ++i) grid += line.words[i];
    // A meter of 4 with 16 steps gives 0.25 beats per step. The meter is the one in force at this
    // line.
    const double stepBeats = static_cast<double>(std::max(score.meter, 1)) / drumSteps;
    int step = 0;
    for (char c : grid) {
        // Bar marks only help the eye and take no step; the check after the loop counts the steps
        // instead.
        if (c == '|') continue;
        if (c == 'X' || c == 'x' || c == 'o') {
            PatternNote hit;
            hit.offset = step * stepBeats;
            hit.length = stepBeats;
            hit.pitches.push_back(instrument);
            hit.velocity = c == 'X' ? 1.0 : (c == 'x' ? 0.72 : 0.45);
            pattern.notes.push_back(hit);
        } else if (c != '.' && c != '-') {
            Fail(line.number, "a drum grid of X (accent) x (hit) o (ghost) . (rest), found '" + std::string(1, c) + "'");
        }
        ++step;
    }
    if (step % drumSteps != 0) Fail(line.number, "whole bars of " + std::to_string(drumSteps) + " steps");
    // The longest grid sets the length; shorter ones are silent for the rest.
    pattern.lengthBeats = std::max(pattern.lengthBeats, step * stepBeats);
}

void Parser::TrackLine(const Line& line) {
    for (const std::string& word : line.words) {
        TrackItem item;
        item.line = line.number;
        std::string rest = word;
        // The count is cut off before the transposition, so the order must be
        // name^semitones*count. "p^2*2" leaves "p^2" with a repeat of 2, then "p" raised by 2; in
        // "p*2^2" the count would be "2^2", which is no number.
        const auto star = rest.find('*');
        if (star != std::string::npos) {
            double repeat = 0.0;
            if (!ParseNumber(rest.substr(star + 1), repeat) || repeat < 1.0) Fail(line.number, "name*count");
            item.repeat = static_cast<int>(repeat);
            rest = rest.substr(0, star);
        }
        const auto caret = rest.find('^');
        if (caret != std::string::npos) {
            double transpose = 0.0;
            if (!ParseNumber(rest.substr(caret + 1), transpose)) Fail(line.number, "name^semitones");
            item.transpose = static_cast<int>(transpose);
            rest = rest.substr(0, caret);
        }
        item.pattern = rest;
        tracks.back().items.push_back(item);
    }
}

// Walks each track from beat 0, so tracks sound together and the events end up grouped by track,
// not sorted by time. It runs after the last line, when all patterns and instrument settings are
// final.
void Parser::Resolve() {
    for (const Track& track : tracks) {
        double at = 0.0;
        for (const TrackItem& item : track.items) {
            if (item.pattern == ".") {
                // A rest is as long as a bar of the final meter: ".*4" in a meter of 4 moves on by
                // 16 beats.
                at += item.repeat * std::max(score.meter, 1);
                continue;
            }
            const auto found = patterns.find(item.pattern);
            if (found == patterns.end()) Fail(item.line, "a pattern name, found \"" + item.pattern + "\"");
            const Pattern& pattern = found->second;
            if (pattern.drums != (track.instrument < 0))
                Fail(item.line, std::string(pattern.drums ? "a note" : "a drum") + " pattern for this track");
            for (int r = 0; r < item.repeat; ++r, at += pattern.lengthBeats) {
                for (const PatternNote& note : pattern.notes) {
                    for (int pitch : note.pitches) {
                        NoteEvent event;
                        event.startBeat = at + note.offset;
                        event.lengthBeats = note.length;
                        event.velocity = note.velocity;
                        event.instrument = track.instrument < 0 ? pitch : track.instrument;
                        // On a drum track the pitch is an instrument index, so the note comes from
                        // that instrument's key and the item's transposition has no effect.
                        event.midiNote = track.instrument < 0 ? score.instruments[pitch].key : pitch + item.transpose;
                        score.notes.push_back(event);
                    }
                }
            }
        }
        // Only the sum of the pattern lengths is compared, with room for rounding; a release may
        // still ring past the end.
        if (at > score.lengthBeats + 1e-6)
            Fail(track.items.empty() ? 0 : track.items.back().line,
                 "tracks no longer than the piece (" + std::to_string(score.lengthBeats) + " beats), this one is " +
                     std::to_string(at));
    }
}

}  // namespace

// Octaves start at C, so A and B carry the highest steps. A4 is 12 * (4 + 1) + 9 = 69, and Bb2 is
// 12 * 3 + 11 - 1 = 46. A name without an octave, such as "Bb", leaves empty text for ParseNumber
// and gives -1.
int NoteNameToMidi(const std::string& text) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return -1;
    int semitone = steps[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#') semitone += 1, ++i;
    else if (text[i] == 'b') semitone -= 1, ++i;
    double octave = 0.0;
    if (!ParseNumber(text.substr(i), octave)) return -1;
    return 12 * (static_cast<int>(octave) + 1) + semitone;
}

Score ParseScore(const std::string& text, const std::string& sourceName) { return Parser(sourceName).Run(text); }

Score ParseScoreFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScoreError(path + ":0: expected a readable score file");
    std::stringstream text;
    text << in.rdbuf();
    return ParseScore(text.str(), path);
}

}  // namespace arc::assetgen
