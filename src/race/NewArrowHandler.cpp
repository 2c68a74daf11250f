/*
 * Lays the arrow out straight and then starts the pulse over the same fixed number of parts, while
 * later turn values only lay the parts out again.
 */
#include "race/NewArrowHandler.h"

namespace arc {

namespace {
constexpr float PAUSE_AFTER_PART = 0.1f;
}  // namespace

void NewArrowHandler::RedrawArrow(float turnValue) {
    LayOutParts(turnValue, numberOfParts, static_cast<float>(LINE_LENGTH), false);
}

void NewArrowHandler::Start() {
    RedrawArrow(0.0f);
    StartSequence("PulsingArrow", PulsingArrow(numberOfParts, PAUSE_AFTER_PART));
}

}  // namespace arc
