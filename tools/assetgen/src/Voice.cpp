/*
 * Renders a note sample by sample: the oscillators are summed at the current pitch, filtered, then
 * scaled by gain, velocity, loudness envelope and tremolo. The helpers are pure functions of the
 * time since the note's start, while the oscillators and the filter are stepped along and so must
 * see the samples in order.
 */
#include "Voice.h"

#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"

#include <cmath>

namespace arc::assetgen {
namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int FILTER_UPDATE_SAMPLES = 8;  // cutoff sweeps are smooth enough at this rate

// Gives a frequency multiplier. The bend starts pitchFrom semitones away and has shrunk to about
// 5% at pitchTime, as exp(-3) is 0.05: 12 semitones begin at a factor of 2 and end near 1.035.
double PitchFactor(const InstrumentSpec& in, double t) {
    double semitones = 0.0;
    if (in.pitchTime > 0.0) semitones += in.pitchFrom * std::exp(-3.0 * t / in.pitchTime);
    if (in.vibratoRate > 0.0) {
        // The vibrato fades in from the first sample and reaches full depth at vibratoDelay.
        const double ramp = in.vibratoDelay > 0.0 ? std::min(1.0, t / in.vibratoDelay) : 1.0;
        semitones += ramp * in.vibratoCents / 100.0 * std::sin(TWO_PI * in.vibratoRate * t);
    }
    return std::pow(2.0, semitones / 12.0);
}

// Climbs in a line from 0 to 1, then falls to about 5% after envDecay seconds. Without a decay it
// stays at 1.
double FilterEnvelope(const FilterSpec& f, double t) {
    if (f.envAttack > 0.0 && t < f.envAttack) return t / f.envAttack;
    if (f.envDecay <= 0.0) return 1.0;
    return std::exp(-3.0 * (t - f.envAttack) / f.envDecay);
}

// Swings between 1 and 1 - tremoloDepth, starting at 1 so that the attack is not weakened.
double Tremolo(const InstrumentSpec& in, double t) {
    if (in.tremoloRate <= 0.0) return 1.0;
    return 1.0 - in.tremoloDepth * 0.5 * (1.0 - std::cos(TWO_PI * in.tremoloRate * t));
}

}  // namespace

double MidiToFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

std::vector<float> RenderVoice(const InstrumentSpec& in, int midiNote, double velocity, double heldSeconds,
                               double sampleRate, std::uint32_t seed) {
    const double frequency = MidiToFrequency(midiNote);
    std::vector<Oscillator> oscillators;
    // The size before each insertion is added to the seed, so every oscillator gets its own.
    for (const OscillatorSpec& spec : in.oscillators)
        oscillators.emplace_back(spec, frequency, sampleRate, seed + static_cast<std::uint32_t>(oscillators.size()));
    const Envelope envelope(in.envelope, heldSeconds);
    Filter filter(in.filter.mode, in.filter.resonance, sampleRate);
    // 261.63 Hz is middle C, where the factor is 1. A keytrack of 1 doubles the cutoff per octave,
    // and 0 leaves it fixed.
    const double keyFactor = std::pow(frequency / 261.63, in.filter.keytrack);
    // The extra sample keeps the buffer from being empty when the length is zero.
    const auto count = static_cast<std::size_t>(envelope.LengthSeconds() * sampleRate) + 1;
    std::vector<float> out(count);
    const double gain = in.gain * velocity;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Sample 0 is a multiple too, so the cutoff is set before the filter's first sample.
        if (in.filter.mode != FilterMode::None && i % FILTER_UPDATE_SAMPLES == 0)
            filter.SetCutoff((in.filter.cutoff + in.filter.envAmount * FilterEnvelope(in.filter, t)) * keyFactor);
        const double pitch = PitchFactor(in, t);
        double sample = 0.0;
        for (Oscillator& oscillator : oscillators) sample += oscillator.Next(pitch, t);
        if (in.filter.mode != FilterMode::None) sample = filter.Process(sample);
        out[i] = static_cast<float>(sample * gain * envelope.At(t) * Tremolo(in, t));
    }
    return out;
}

}  // namespace arc::assetgen
