/*
 * Shows the turns left and drives the last-turn pulse as a named sequence. The count decides
 * everything: 1 starts the pulse, 0 ends it, and the sequence name is the only link between the
 * two.
 */
#include "race/TurnsLeftController.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"

namespace arc {

namespace {
constexpr const char* ANIMATE_ONE_TURN_LEFT = "AnimateOneTurnLeft";
constexpr float PULSE_STEP_SECONDS = 0.033f;
constexpr int PULSE_STEP_SIZE = 2;
}  // namespace

Text* TurnsLeftController::Label() const {
    Text* label = GetComponent<Text>();
    if (!label) Debug::LogError("TurnsLeftController on '" + gameObject().Name() + "' has no text label");
    return label;
}

void TurnsLeftController::DecreaseTurnsLeftTo(int turnsLeft) {
    Text* label = Label();
    if (!label) return;
    label->text = std::to_string(turnsLeft);
    if (turnsLeft == 0) {
        // The pulse loops without an end of its own, and stopping it can leave the font at a size
        // in between, so the size is reset afterwards.
        StopSequence(ANIMATE_ONE_TURN_LEFT);
        label->fontSize = REST_FONT_SIZE;
    } else if (turnsLeft == 1) {
        label->color = WARNING_COLOR;
        // A second call restarts the pulse rather than running two at once.
        StopSequence(ANIMATE_ONE_TURN_LEFT);
        // A restarted pulse grows first, from whatever size the label has: stopped at 56, it goes
        // on with 58.
        StartSequence(ANIMATE_ONE_TURN_LEFT, AnimateOneTurnLeft());
    }
}

Sequence TurnsLeftController::AnimateOneTurnLeft() {
    int direction = 1;
    for (;;) {
        co_await WaitSeconds(PULSE_STEP_SECONDS);
        // Looked up again after every wait, because the label may have gone in the meantime.
        Text* label = Label();
        if (!label) co_return;
        label->fontSize += PULSE_STEP_SIZE * direction;
        if (direction > 0 && label->fontSize >= PULSE_FONT_SIZE) direction = -1;
        else if (direction < 0 && label->fontSize <= REST_FONT_SIZE) direction = 1;
    }
}

}  // namespace arc
