/*
 * Notes are rendered one by one and added to three buses of equal length: dry, echo send and
 * reverb send. The effects then run once over their whole bus and are added to the dry signal.
 * Only after that is the wanted stretch cut out, set to its level and, for a piece that does not
 * loop, faded at the end. The level is therefore measured on exactly the samples that are
 * returned.
 */
#include "Renderer.h"

#include "Effects.h"
#include "Voice.h"

#include <algorithm>
#include <cmath>

namespace arc::assetgen {
namespace {

constexpr double LIMIT_KNEE = 0.66;      // about -3.6 dBFS: louder samples are bent down ...
constexpr double LIMIT_CEILING = 0.8;    // ... so that none passes about -1.9 dBFS, even after OGG encoding
constexpr double END_FADE_SECONDS = 0.004;

struct Buses {
    std::vector<float> dry, echo, reverb;
};

void MixNotes(const Score& score, std::size_t loopSamples, int copies, Buses& buses) {
    const double spb = score.SamplesPerBeat();
    for (std::size_t n = 0; n < score.notes.size(); ++n) {
        const NoteEvent& note = score.notes[n];
        // The index is used unchecked, so each note must name an existing instrument.
        const InstrumentSpec& in = score.instruments[static_cast<std::size_t>(note.instrument)];
        // Even a note of zero length is held for a millisecond.
        const double held = std::max(0.001, note.lengthBeats * in.gate * spb / score.sampleRate);
        // One render serves every copy of the loop, so all copies sound the same.
        const std::vector<float> voice = RenderVoice(in, note.midiNote, note.velocity, held, score.sampleRate,
                                                     static_cast<std::uint32_t>(n * 7919 + 17));
        const auto echo = static_cast<float>(in.echoSend);
        const auto reverb = static_cast<float>(in.reverbSend);
        for (int copy = 0; copy < copies; ++copy) {
            const std::size_t start = copy * loopSamples + static_cast<std::size_t>(std::lround(note.startBeat * spb));
            // Cuts a tail at the end of the buffer. A note starting beyond it gives start > end,
            // and the loop does not run.
            const std::size_t end = std::min(buses.dry.size(), start + voice.size());
            for (std::size_t i = start; i < end; ++i) {
                buses.dry[i] += voice[i - start];
                buses.echo[i] += voice[i - start] * echo;
                buses.reverb[i] += voice[i - start] * reverb;
            }
        }
    }
}

std::vector<float> MixBuses(const Score& score, const Buses& buses) {
    std::vector<float> mix = buses.dry;
    // The wet signal is added at full level because the send amounts were already applied while
    // mixing.
    if (score.echo.beats > 0.0) {
        const std::vector<float> wet =
            ApplyEcho(buses.echo, score.echo, score.echo.beats * score.SamplesPerBeat(), score.sampleRate);
        for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += wet[i];
    }
    if (score.reverb.size > 0.0) {
        const std::vector<float> wet = ApplyReverb(buses.reverb, score.reverb, score.sampleRate);
        for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += wet[i];
    }
    return mix;
}

double SoftLimit(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude <= LIMIT_KNEE) return x;
    const double room = LIMIT_CEILING - LIMIT_KNEE;
    return std::copysign(LIMIT_KNEE + room * std::tanh((magnitude - LIMIT_KNEE) / room), x);
}

void SetLevel(const Score& score, std::vector<float>& samples) {
    double peak = 0.0, energy = 0.0;
    for (float s : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        energy += static_cast<double>(s) * s;
    }
    // Silent or empty input has no level to scale, and both gains below would divide by zero.
    if (peak <= 0.0) return;
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    // A target of -20 dB means an RMS of 0.1, so a piece measuring 0.05 gets a gain of 2. The
    // limiter runs after the gain and can only lower peaks, so a loud piece may end up slightly
    // below its target.
    const double gain = score.hasLoudness ? std::pow(10.0, score.loudnessDb / 20.0) / rms
                                          : std::pow(10.0, score.peakDb / 20.0) / peak;
    for (float& s : samples) s = static_cast<float>(SoftLimit(s * gain));
}

void FadeEnd(double sampleRate, std::vector<float>& samples) {
    // At 44100 Hz this is 176 samples. `i` counts back from the end, so the last sample is
    // multiplied by 0.
    const auto fade = std::min(samples.size(), static_cast<std::size_t>(END_FADE_SECONDS * sampleRate));
    for (std::size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}  // namespace

std::vector<float> RenderScore(const Score& score) {
    // Eight beats at 120 bpm and 44100 Hz are 176400 samples; a loop mixes 529200 and keeps those
    // from 176400 up to 352800.
    const auto loopSamples = static_cast<std::size_t>(std::lround(score.lengthBeats * score.SamplesPerBeat()));
    const int copies = score.loop ? 3 : 1;
    Buses buses;
    buses.dry.assign(loopSamples * copies, 0.0f);
    // MixNotes checks its range against the dry bus alone, so the other two must have the same
    // size.
    buses.echo = buses.reverb = buses.dry;
    MixNotes(score, loopSamples, copies, buses);
    const std::vector<float> mix = MixBuses(score, buses);
    const std::size_t first = score.loop ? loopSamples : 0;
    std::vector<float> samples(mix.begin() + static_cast<std::ptrdiff_t>(first),
                               mix.begin() + static_cast<std::ptrdiff_t>(first + loopSamples));
    SetLevel(score, samples);
    // Fading a loop would leave a dip at the seam.
    if (!score.loop) FadeEnd(score.sampleRate, samples);
    return samples;
}

}  // namespace arc::assetgen
