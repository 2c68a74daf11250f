#pragma once
// Turns a Score into mono samples in [-1, 1]: every note rendered and mixed, the effects applied,
// the level set to the score's loudness or peak.
//
// A looping piece is rendered three times in a row and the middle copy is kept: the notes that
// ring over the loop's end and the effects' tails then sound at its start, exactly as they will
// when the game wraps around, so the seam cannot be heard.

#include "Score.h"

#include <vector>

namespace arc::assetgen {

std::vector<float> RenderScore(const Score& score);

}  // namespace arc::assetgen
