#pragma once
// The two shared effects a piece can send its instruments to. Both work on a whole buffer and
// return only the wet signal.

#include "Score.h"

#include <vector>

namespace arc::assetgen {

// Repeats the input every `delaySamples`, each repeat quieter by `feedback` and darker.
std::vector<float> ApplyEcho(const std::vector<float>& input, const EchoSpec& echo, double delaySamples,
                             double sampleRate);

// A small room after Freeverb's layout: parallel damped combs into series all-passes.
std::vector<float> ApplyReverb(const std::vector<float>& input, const ReverbSpec& reverb, double sampleRate);

}  // namespace arc::assetgen
