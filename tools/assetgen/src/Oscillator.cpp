/*
 * Next takes each sample from one of three sources: a noise generator, a plucked-string loop, or a
 * sum of unison voices that each keep their own phase. The constructor prepares whichever is
 * needed. Unison phases, the string's first contents and running noise all draw from the same
 * noiseState, so changing the number or order of draws changes the sound for a given seed.
 */
#include "Oscillator.h"

#include <cmath>

namespace arc::assetgen {
namespace {

constexpr double TWO_PI = 6.283185307179586;

// Softens the jump of a saw or square wave so it does not alias into harsh overtones.
double PolyBlep(double t, double dt) {
    // `t` is the phase and `dt` the step per sample; only samples within one step of the wrap are
    // corrected. For a saw at phase 0 this returns -1, which moves the sample from -1 to 0, the
    // middle of the jump.
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(const OscillatorSpec& spec, double frequency, double sampleRate, std::uint32_t seed)
    : spec(spec),
      baseIncrement(frequency * std::pow(2.0, spec.semitones / 12.0) / sampleRate),
      sampleRate(sampleRate),
      noiseState(seed * 2654435761u + 12345u) {
    const int count = spec.voices;
    for (int k = 0; k < count; ++k) {
        Unison unison;
        if (count > 1) {
            // Spreads the voices evenly around the note: three voices at 20 cents get -10, 0 and
            // +10. A single voice skips this, as count - 1 would be zero.
            const double cents = spec.detuneCents * (static_cast<double>(k) / (count - 1) - 0.5);
            unison.ratio = std::pow(2.0, cents / 1200.0);
            unison.phase = 0.5 * (NextNoise() + 1.0);
        }
        unisons.push_back(unison);
    }
    // Voices with random phases add up in power rather than amplitude, so dividing by the square
    // root keeps the loudness about equal for any count.
    unisonScale = 1.0 / std::sqrt(static_cast<double>(count));
    if (spec.wave == Waveform::Pluck) StartPluck(frequency * std::pow(2.0, spec.semitones / 12.0));
}

double Oscillator::Next(double pitchFactor, double seconds) {
    // Pluck and noise return before `pitchFactor` is used, so bends do not reach them.
    if (spec.wave == Waveform::Pluck) return spec.level * NextPluck();
    if (spec.wave == Waveform::Noise) return spec.level * NextNoise();
    double sum = 0.0;
    for (Unison& unison : unisons) sum += NextUnison(unison, baseIncrement * pitchFactor * unison.ratio, seconds);
    return spec.level * unisonScale * sum;
}

double Oscillator::NextUnison(Unison& unison, double increment, double seconds) {
    const double t = unison.phase;
    double value = 0.0;
    switch (spec.wave) {
        case Waveform::Sine: value = std::sin(TWO_PI * t); break;
        case Waveform::Triangle: value = 4.0 * std::fabs(t - 0.5) - 1.0; break;
        case Waveform::Saw: value = 2.0 * t - 1.0 - PolyBlep(t, increment); break;
        case Waveform::Square: {
            const double duty = spec.duty;
            // The first correction is for the rise at phase 0, the second for the fall at `duty`,
            // shifted so that this edge also lies at 0.
            value = (t < duty ? 1.0 : -1.0) + PolyBlep(t, increment) - PolyBlep(std::fmod(t + 1.0 - duty, 1.0), increment);
            // Removes the constant offset of an uneven duty: at 0.25 the wave averages -0.5, which
            // is subtracted here.
            value -= 2.0 * duty - 1.0;
            break;
        }
        case Waveform::Fm: {
            const double depth = spec.fmDecay > 0.0 ? spec.fmIndex * std::exp(-seconds / spec.fmDecay) : spec.fmIndex;
            value = std::sin(TWO_PI * t + depth * std::sin(TWO_PI * unison.modPhase));
            unison.modPhase = std::fmod(unison.modPhase + increment * spec.fmRatio, 1.0);
            break;
        }
        default: break;
    }
    unison.phase = std::fmod(t + increment, 1.0);
    return value;
}

double Oscillator::NextNoise() {
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return static_cast<double>(noiseState) / 2147483648.0 - 1.0;
}

void Oscillator::StartPluck(double frequency) {
    // The loop's delay is the line, half a sample of averaging and the all-pass's fraction.
    const double period = sampleRate / frequency;
    const double averagingDelay = 0.5 * spec.damping;
    // The 0.1 keeps `fraction` at 0.1 or more and so the all-pass coefficient clearly below 1. For
    // 441 Hz at 44100 Hz with damping 0.5, the period 100 splits into 99 samples of line, 0.25 of
    // averaging and 0.75 of all-pass.
    const double whole = std::floor(period - averagingDelay - 0.1);
    const double fraction = period - averagingDelay - whole;
    allpassCoefficient = (1.0 - fraction) / (1.0 + fraction);
    string.assign(static_cast<std::size_t>(std::max(2.0, whole)), 0.0);
    double smooth = 0.0, mean = 0.0;
    for (double& sample : string) {
        smooth += (NextNoise() - smooth) * (1.0 - 0.6 * spec.damping);
        sample = smooth;
        mean += smooth;
    }
    // Both loop filters pass a constant unchanged, so an offset left in the string would fade only
    // through the slow loop loss.
    mean /= static_cast<double>(string.size());
    for (double& sample : string) sample -= mean;
}

double Oscillator::NextPluck() {
    const double out = string[stringIndex];
    const double blend = 0.5 * spec.damping;
    const double filtered = (1.0 - blend) * out + blend * lastSample;
    lastSample = out;
    const double tuned = allpassCoefficient * filtered + allpassIn - allpassCoefficient * allpassOut;
    allpassIn = filtered;
    allpassOut = tuned;
    // The loss applies once per trip round the string: after 440 trips about half the level is
    // left.
    string[stringIndex] = 0.9985 * tuned;
    stringIndex = (stringIndex + 1) % string.size();
    return out;
}

}  // namespace arc::assetgen
