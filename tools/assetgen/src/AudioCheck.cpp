/*
 * Measures built audio files, prints the figures as a table and holds them against fixed limits.
 * ReadAudioList() turns the text list into entries, and CheckAudio() takes each entry through
 * reading, Measure(), PrintRow() and CheckRules(), so the printed numbers are the ones judged. A
 * bad line in the list ends the run with an exception, while a bad audio file is only counted and
 * the next one follows. The loudness of the music tracks is compared after the loop, as it needs
 * all of them.
 */
#include "AudioCheck.h"

#include "AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace arc::assetgen {
namespace {

// Several failure messages in CheckRules() and CheckAudio() spell these limits out as text, so a
// changed limit needs its message changed too.
constexpr double MAX_PEAK_DB = -1.0;
constexpr double MAX_MUSIC_RMS_SPREAD_DB = 2.0;
constexpr double MIN_MUSIC_SECONDS = 60.0;
// An index, so a track needs at least 1338001 samples; at 44100 Hz that point lies about 30.3 s
// in.
constexpr std::size_t LATEST_MUSIC_START_SAMPLE = 1338000;  // the result music starts this far in
// Leaves the largest thousandth of the steps out of the measure, so a few sharp attacks inside a
// track do not excuse a rough wrap.
constexpr double TYPICAL_STEP_PERCENTILE = 0.999;
constexpr double SILENT_EDGE = 0.01;  // one-shots start and end below this, so they do not click
constexpr int GAME_SAMPLE_RATE = 44100;

// A level of -200 dB stands for silence, as in ToDb(). The wrap and typical values stay 0 for
// one-shots and for files under three samples.
struct Levels {
    double seconds = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;
    double wrapStep = 0.0, typicalStep = 0.0;
    double wrapBend = 0.0, typicalBend = 0.0;
};

// Takes an amplitude: 1.0 gives 0 dB and 0.5 about -6.02 dB. Zero is caught because its logarithm
// is minus infinity.
double ToDb(double value) { return value > 0.0 ? 20.0 * std::log10(value) : -200.0; }

// Takes the values by copy because nth_element reorders them. The position is rounded down: for
// 1000 values and a share of 0.999 it is 998.001, so index 998, the second largest value.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// The step and the bend (second difference) at the wrap, against the same measures inside the file.
void MeasureSeam(const std::vector<float>& x, Levels& levels) {
    const std::size_t n = x.size();
    // A bend needs three samples, and with fewer the unsigned n - 2 below would wrap around or
    // leave nothing to measure.
    if (n < 3) return;
    std::vector<double> steps(n - 1), bends(n - 2);
    for (std::size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(x[i + 1] - x[i]);
    for (std::size_t i = 1; i + 1 < n; ++i) bends[i - 1] = std::fabs(x[i + 1] - 2.0 * x[i] + x[i - 1]);
    levels.wrapStep = std::fabs(x[0] - x[n - 1]);
    // Played in a loop, the samples run x[n-2], x[n-1], x[0], x[1], so two bends touch the seam
    // and the larger counts. An end of 0.1, 0.2 followed by a start of 0.3, 0.4 gives a step of
    // 0.1 and no bend: the line simply goes on.
    levels.wrapBend = std::max(std::fabs(x[0] - 2.0 * x[n - 1] + x[n - 2]), std::fabs(x[1] - 2.0 * x[0] + x[n - 1]));
    levels.typicalStep = Percentile(steps, TYPICAL_STEP_PERCENTILE);
    levels.typicalBend = Percentile(bends, TYPICAL_STEP_PERCENTILE);
}

Levels Measure(const AudioData& audio, bool loops) {
    Levels levels;
    double peak = 0.0, energy = 0.0;
    for (float s : audio.samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        energy += static_cast<double>(s) * s;
    }
    // At least 1, so that an empty file gives an energy of 0 and thus -200 dB, not a division of
    // zero by zero.
    const double count = std::max<double>(1.0, static_cast<double>(audio.samples.size()));
    // ReadAudio() mixes all channels into one, so there is one sample per moment and no division
    // by the channel count.
    levels.seconds = static_cast<double>(audio.samples.size()) / std::max(1, audio.sampleRate);
    levels.peakDb = ToDb(peak);
    levels.rmsDb = ToDb(std::sqrt(energy / count));
    if (loops) MeasureSeam(audio.samples, levels);
    return levels;
}

const char* KindName(AudioKind kind) {
    switch (kind) {
        case AudioKind::Sound: return "sound";
        case AudioKind::Loop: return "loop";
        case AudioKind::Music: return "music";
    }
    return "?";
}

// Returns 1 so that callers can report and count a failure in one expression.
int Fail(std::ostream& out, const std::string& name, const std::string& what) {
    out << "  FAIL " << name << ": " << what << "\n";
    return 1;
}

// The rules do not exclude each other, so one file can add several failures.
int CheckRules(const AudioEntry& entry, const AudioData& audio, const Levels& levels, std::ostream& out) {
    int failures = 0;
    if (audio.sampleRate != GAME_SAMPLE_RATE) failures += Fail(out, entry.name, "sample rate is not 44100 Hz");
    if (levels.peakDb >= MAX_PEAK_DB) failures += Fail(out, entry.name, "peak at or above -1 dBFS");
    // The test for an empty file comes first because front() and back() need a sample.
    if (entry.kind == AudioKind::Sound && !audio.samples.empty() &&
        (std::fabs(audio.samples.front()) > SILENT_EDGE || std::fabs(audio.samples.back()) > SILENT_EDGE))
        failures += Fail(out, entry.name, "a one-shot must start and end in silence");
    // The wrap is held against the file's own typical values and not a fixed limit, so a rough,
    // loud loop may have a larger step than a soft one.
    if (entry.kind != AudioKind::Sound &&
        (levels.wrapStep > levels.typicalStep || levels.wrapBend > levels.typicalBend))
        failures += Fail(out, entry.name, "the wrap from the end to the start is a click");
    if (entry.kind == AudioKind::Music &&
        (levels.seconds < MIN_MUSIC_SECONDS || audio.samples.size() <= LATEST_MUSIC_START_SAMPLE))
        failures += Fail(out, entry.name, "music must loop for at least 60 s and pass sample 1338000");
    return failures;
}

void PrintRow(const AudioEntry& entry, const AudioData& audio, const Levels& levels, std::ostream& out) {
    char row[256];
    std::snprintf(row, sizeof row, "%-30s %-5s %8.3f s %9zu %8.2f %8.2f", AudioFileName(entry).c_str(),
                  KindName(entry.kind), levels.seconds, audio.samples.size(), levels.peakDb, levels.rmsDb);
    out << row;
    if (entry.kind != AudioKind::Sound) {
        std::snprintf(row, sizeof row, "   %.4f / %.4f   %.4f / %.4f", levels.wrapStep, levels.typicalStep,
                      levels.wrapBend, levels.typicalBend);
        out << row;
    }
    out << "\n";
}

}  // namespace

std::vector<AudioEntry> ReadAudioList(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ":0: expected a readable audio list");
    std::vector<AudioEntry> entries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#' find() gives npos, and substr() then keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind, name, extra;
        if (!(words >> kind)) continue;
        AudioEntry entry;
        // Any unknown word becomes Music here for the moment; the test that follows throws before
        // such an entry is stored.
        entry.kind = kind == "sound" ? AudioKind::Sound : kind == "loop" ? AudioKind::Loop : AudioKind::Music;
        if ((kind != "sound" && kind != "loop" && kind != "music") || !(words >> entry.name) || (words >> extra))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected \"sound|loop|music NAME\"");
        entries.push_back(entry);
    }
    return entries;
}

std::string AudioFileName(const AudioEntry& entry) {
    return entry.name + (entry.kind == AudioKind::Music ? ".ogg" : ".wav");
}

int CheckAudio(const std::vector<AudioEntry>& entries, const std::string& directory, std::ostream& out) {
    out << "file                           kind    length    samples peak dBFS RMS dBFS"
           "   wrap step / typical   wrap bend / typical\n";
    int failures = 0;
    // Start values that any track replaces. Without music the loudest stays far below the
    // quietest, so the comparison after the loop reports nothing.
    double quietest = 1e9, loudest = -1e9;
    for (const AudioEntry& entry : entries) {
        AudioData audio;
        try {
            audio = ReadAudio(directory + "/" + AudioFileName(entry));
        } catch (const std::exception& error) {
            // A file that cannot be read counts as one failure, gets no row and takes no part in
            // the loudness comparison.
            failures += Fail(out, entry.name, error.what());
            continue;
        }
        const Levels levels = Measure(audio, entry.kind != AudioKind::Sound);
        PrintRow(entry, audio, levels, out);
        failures += CheckRules(entry, audio, levels, out);
        if (entry.kind == AudioKind::Music) {
            quietest = std::min(quietest, levels.rmsDb);
            loudest = std::max(loudest, levels.rmsDb);
        }
    }
    if (loudest > quietest + MAX_MUSIC_RMS_SPREAD_DB)
        failures += Fail(out, "music", "RMS levels of the tracks differ by more than 2 dB");
    out << (failures == 0 ? "all audio checks passed\n" : "audio checks failed\n");
    return failures;
}

}  // namespace arc::assetgen
