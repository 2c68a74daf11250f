#pragma once
// The race timer label "TimerText" of the status panel.
//
// It counts the car's fixed steps: every fixed step (0.02 s of game time) that ends with the
// timer running adds one step, so it stands still at time scale 0, shows no jump after a pause,
// and a lap takes the same time whatever the frame rate, in every build and in a replay (the
// frames of a phone, a browser or a headless run cut the same steps differently). With one step
// a frame this is the same as adding the frames' game seconds. It starts paused at 0; the
// directors start it at the green light and on every restart and pause it on every stop, at the
// goal and at a crash; its value at the goal is the lap time. Every frame the label shows the
// time as "00.00" (at least two integer digits, two decimals: 05.30, 123.46), or with
// UseMinutesTimeFormat as a full race time "MM.SS.hh" (UtilHelper::FloatToRaceTime).
#include "platform/Component.h"

namespace arc {

class Text;

class UiTimer : public Component {
public:
    Text* timerText = nullptr;  // the label on the same object, taken when the timer is created
    float elapsedTime = 0.0f;   // seconds
    bool isPaused = true;
    bool useMinutesTimeFormat = false;

    void StartTimer();
    void PauseTimer();
    void SetInitialElapsedTime(float initialTime) { elapsedTime = initialTime; }
    // The steps finished so far count, also those of the current frame.
    float GetElapsedTime() const;
    // For the championship's final heat, whose total runs over a minute.
    void UseMinutesTimeFormat() { useMinutesTimeFormat = true; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Adds the steps finished since the last count, one addition each (the sum a frame-by-frame
    // count of 0.02 s frames gives, bit for bit).
    void CountFinishedSteps();
    int64_t stepsDoneAtStart = 0;  // Time::FixedStepsDone() when the timer last started
    int64_t stepsCounted = 0;      // of those since then, already in elapsedTime
};

}  // namespace arc
