#include "Envelope.h"

#include <cmath>

namespace arc::assetgen {

Envelope::Envelope(const EnvelopeSpec& spec, double heldSeconds) : spec(spec), held(heldSeconds) {}

double Envelope::WhileHeld(double seconds) const {
    if (seconds < spec.attack) return seconds / spec.attack;
    if (spec.decay <= 0.0) return spec.sustain;
    // A time constant of a third of the decay time: settled to 5 % after `decay` seconds.
    return spec.sustain + (1.0 - spec.sustain) * std::exp(-3.0 * (seconds - spec.attack) / spec.decay);
}

double Envelope::At(double seconds) const {
    if (seconds < held) return WhileHeld(seconds);
    const double since = seconds - held;
    if (since >= spec.release) return 0.0;
    const double start = WhileHeld(held);
    if (spec.linear) return start * (1.0 - since / spec.release);
    // An exponential fall bent to reach zero exactly at the end, so no step is left behind.
    const double floor = std::exp(-5.0);
    return start * (std::exp(-5.0 * since / spec.release) - floor) / (1.0 - floor);
}

}  // namespace arc::assetgen
