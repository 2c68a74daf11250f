/*
 * Runs the timed start of a race as one coroutine: it locks the buttons, puts a starting light on
 * the canvas, steps its lamps from red to green and calls the caller's start callback at green.
 * The helpers accept a null light controller, so the sequence still reaches the callback when
 * there is no template or the panel has gone. The controls are held by reference across the waits
 * and must outlive the sequence.
 */
#include "race/RaceCountdown.h"

#include "platform/World.h"
#include "presentation/AudioHandler.h"
#include "race/StartingLightController.h"

namespace arc {

namespace {
constexpr Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float MUSIC_PAUSE_FADE = 0.4f;
constexpr float MUSIC_BACK_FADE = 1.0f;

// A null colour means lamps off, not "no change".
void AllLamps(StartingLightController* light, const Color* color) {
    if (!light) return;
    for (int i = 0; i < StartingLightController::LAMP_COUNT; ++i) {
        if (color)
            light->TurnOnLight(i, *color);
        else
            light->TurnOffLight(i);
    }
}

void Beep(StartingLightController* light, bool on, bool green = false) {
    if (!light || !on) return;
    if (green)
        light->PlayGreenBeep();
    else
        light->PlayRedBeep();
}

void LampOff(StartingLightController* light, int index) {
    if (light) light->TurnOffLight(index);
}

// Nothing in the countdown enables the start/stop button again; the callback at green has to do
// it.
void PrepareButtons(RaceControls& controls) {
    controls.StopStartButtonPulse();
    controls.EnableStartStopButton(false);
    controls.ShowStartStopLabel(false);
    controls.ShowStopIcon();
    controls.EnableLookAroundButton(false);
}

GameObject* MakeLight(RaceControls& controls, const Template& startingLightTemplate) {
    if (!startingLightTemplate) return nullptr;
    GameObject* panel = World::Current().Instantiate(startingLightTemplate, controls.hud.canvas.Get());
    if (RectTransform* rect = panel->rectTransform()) {
        rect->anchorMin = {0.0f, 0.45f};
        rect->anchorMax = {1.0f, 0.55f};
    }
    return panel;
}
}  // namespace

Sequence RaceCountdown::ShowStartCountdown(RaceControls& controls, Template startingLightTemplate,
                                           std::function<void()> atGreenLight, Options options) {
    const bool loud = options.musicAndBeeps;
    if (AudioHandler* audio = AudioHandler::Instance(); audio && loud) audio->PauseMusic(MUSIC_PAUSE_FADE);
    PrepareButtons(controls);
    const Handle<GameObject> panel = MakeLight(controls, startingLightTemplate);
    // Looks the controller up at each use, because the panel can be destroyed during a wait; a
    // pointer kept across one could dangle.
    auto light = [&panel] { return panel ? panel->GetComponent<StartingLightController>() : nullptr; };
    if (loud) AllLamps(light(), nullptr);
    co_await WaitSeconds(1.0f);
    if (loud) {
        AllLamps(light(), &RED);
        Beep(light(), loud);
        co_await WaitSeconds(1.0f);
    }
    LampOff(light(), 0);
    Beep(light(), loud);
    co_await WaitSeconds(1.0f);
    LampOff(light(), 1);
    Beep(light(), loud);
    co_await WaitSeconds(1.0f);
    AllLamps(light(), &GREEN);
    Beep(light(), loud, true);
    if (atGreenLight) atGreenLight();
    if (StartingLightController* l = light()) l->StartFadeAway();
    co_await WaitSeconds(0.5f);
    // The panel may already have been destroyed from elsewhere, hence the test.
    if (panel) World::Current().Destroy(panel.Get());
    if (AudioHandler* audio = AudioHandler::Instance(); audio && loud) audio->UnpauseMusic(MUSIC_BACK_FADE);
}

}  // namespace arc
