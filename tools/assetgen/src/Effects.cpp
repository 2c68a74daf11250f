/*
 * Each effect turns an input buffer into a wet buffer of the same length, so a tail that would
 * ring past the end of the input is cut off. The echo is a single ring buffer with a low-pass
 * inside its loop. The reverb sums eight parallel combs and sends that sum through four all-passes
 * in turn. Delay lines and filter states are local to a call, so nothing carries over to the next
 * one.
 */
#include "Effects.h"

#include <cmath>

namespace arc::assetgen {
namespace {

class Comb {
public:
    Comb(std::size_t length, double feedback, double damping) : line(length, 0.0), feedback(feedback), damping(damping) {}

    double Process(double input) {
        const double out = line[index];
        // Only the fed-back part passes this one-pole low-pass, so high frequencies die away
        // sooner than low ones, while the caller gets the unfiltered delayed sample.
        stored = out * (1.0 - damping) + stored * damping;
        line[index] = input + stored * feedback;
        index = (index + 1) % line.size();
        return out;
    }

private:
    std::vector<double> line;
    double feedback, damping;
    double stored = 0.0;
    std::size_t index = 0;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : line(length, 0.0) {}

    double Process(double input) {
        const double delayed = line[index];
        line[index] = input + delayed * 0.5;
        index = (index + 1) % line.size();
        return delayed - input;
    }

private:
    std::vector<double> line;
    std::size_t index = 0;
};

}  // namespace

std::vector<float> ApplyEcho(const std::vector<float>& input, const EchoSpec& echo, double delaySamples,
                             double sampleRate) {
    std::vector<float> out(input.size(), 0.0f);
    const auto delay = static_cast<std::size_t>(std::lround(delaySamples));
    // A zero delay would make the modulo below divide by zero.
    if (delay == 0) return out;
    std::vector<double> line(delay, 0.0);
    // One-pole coefficient for the cutoff: 3000 Hz at 44100 Hz gives about 0.35.
    const double smoothing = 1.0 - std::exp(-6.283185307179586 * echo.tone / sampleRate);
    double dark = 0.0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const double repeat = line[i % delay];
        dark += (repeat - dark) * smoothing;
        out[i] = static_cast<float>(dark);
        // The slot is read before it is overwritten, which makes the delay exactly `delay`
        // samples. Feeding back `dark` filters each repeat once more than the one before.
        line[i % delay] = input[i] + dark * echo.feedback;
    }
    return out;
}

std::vector<float> ApplyReverb(const std::vector<float>& input, const ReverbSpec& reverb, double sampleRate) {
    static const int COMB_LENGTHS[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int ALLPASS_LENGTHS[4] = {556, 441, 341, 225};
    // The lengths are meant for 44100 Hz; at 22050 Hz the 1116 comb becomes 558 samples, the same
    // time.
    const double scale = sampleRate / 44100.0;
    std::vector<Comb> combs;
    for (int length : COMB_LENGTHS)
        combs.emplace_back(static_cast<std::size_t>(length * scale), 0.7 + 0.28 * reverb.size, reverb.damping);
    std::vector<Allpass> allpasses;
    for (int length : ALLPASS_LENGTHS) allpasses.emplace_back(static_cast<std::size_t>(length * scale));
    std::vector<float> out(input.size(), 0.0f);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const double in = input[i] * 0.015;
        double sum = 0.0;
        for (Comb& comb : combs) sum += comb.Process(in);
        for (Allpass& allpass : allpasses) sum = allpass.Process(sum);
        out[i] = static_cast<float>(sum * 3.0);
    }
    return out;
}

}  // namespace arc::assetgen
