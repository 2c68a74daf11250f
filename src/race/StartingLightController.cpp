#include "race/StartingLightController.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "presentation/AudioHandler.h"

namespace arc {

namespace {
constexpr const char* FADE_AWAY = "FadeAway";
constexpr int FADE_STEPS = 5;
// The green lamps shine at full strength for a quarter of a second before they dim.
constexpr double FIRST_FADE_STEP_SECONDS = 0.25;
constexpr double FADE_STEP_SECONDS = 0.05;
constexpr float PANEL_ALPHA_STEP = 0.06f;
constexpr float LAMP_ALPHA_STEP = 0.1f;

void PlayBeep(const AudioClip* clip) {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlaySoundEffect(clip, StartingLightController::BEEP_PITCH);
}
}  // namespace

Image* StartingLightController::Lamp(int lightIndex) const {
    const GameObject& panel = gameObject();
    const bool inRange = lightIndex >= 0 && lightIndex < LAMP_COUNT && static_cast<size_t>(lightIndex) < panel.ChildCount();
    Image* lamp = inRange ? panel.Child(static_cast<size_t>(lightIndex))->GetComponent<Image>() : nullptr;
    if (!lamp) Debug::LogError("starting light '" + panel.Name() + "' has no lamp " + std::to_string(lightIndex));
    return lamp;
}

void StartingLightController::TurnOnLight(int lightIndex, Color color) {
    if (Image* lamp = Lamp(lightIndex)) {
        lamp->SetEnabled(true);
        lamp->color = color;
    }
}

void StartingLightController::TurnOffLight(int lightIndex) {
    if (Image* lamp = Lamp(lightIndex)) lamp->SetEnabled(false);
}

void StartingLightController::PlayRedBeep() { PlayBeep(redBeep); }
void StartingLightController::PlayGreenBeep() { PlayBeep(greenBeep); }

void StartingLightController::StartFadeAway() { StartSequence(FADE_AWAY, FadeAway()); }

void StartingLightController::FadeStep() {
    if (Image* housing = GetComponent<Image>()) housing->color = Color(0, 0, 0, housing->color.a - PANEL_ALPHA_STEP);
    for (int i = 0; i < LAMP_COUNT; ++i)
        if (Image* lamp = Lamp(i)) lamp->color = Color(0, 1, 0, lamp->color.a - LAMP_ALPHA_STEP);
}

Sequence StartingLightController::FadeAway() {
    // Each step waits for its own time since the start rather than for the step before it, so
    // the frame-by-frame overshoot of the waits does not add up: the last step must be done
    // before the director destroys the panel, half a second after the green light.
    const double start = Time::Now().value;
    for (int step = 0; step < FADE_STEPS; ++step) {
        const double due = start + FIRST_FADE_STEP_SECONDS + FADE_STEP_SECONDS * step;
        co_await WaitSeconds(static_cast<float>(due - Time::Now().value));
        FadeStep();
    }
}

}  // namespace arc
