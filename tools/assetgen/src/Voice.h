#pragma once
// Renders one note of an instrument: its oscillators through the pitch bends, the filter and the
// loudness envelope.

#include "Score.h"

#include <cstdint>
#include <vector>

namespace arc::assetgen {

// Samples from the note's start until its release has ended; `heldSeconds` is the time from the
// note's start to its note-off.
std::vector<float> RenderVoice(const InstrumentSpec& instrument, int midiNote, double velocity, double heldSeconds,
                               double sampleRate, std::uint32_t seed);

double MidiToFrequency(int midiNote);

}  // namespace arc::assetgen
