#pragma once
// The loudness shape of one note: linear attack, decay to the sustain level while held, release
// to exact silence after note-off.

#include "Score.h"

namespace arc::assetgen {

class Envelope {
public:
    Envelope(const EnvelopeSpec& spec, double heldSeconds);

    double At(double seconds) const;
    double LengthSeconds() const { return held + spec.release; }

private:
    double WhileHeld(double seconds) const;

    EnvelopeSpec spec;
    double held;
};

}  // namespace arc::assetgen
