#pragma once
// The race timer label "TimerText" of the status panel.
//
// It counts game time: every frame that it is not paused, the frame's game seconds are added, so
// it stands still at time scale 0 and shows no jump after a pause. It starts paused at 0; the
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

    void StartTimer() { isPaused = false; }
    void PauseTimer() { isPaused = true; }
    void SetInitialElapsedTime(float initialTime) { elapsedTime = initialTime; }
    float GetElapsedTime() const { return elapsedTime; }
    // For the championship's final heat, whose total runs over a minute.
    void UseMinutesTimeFormat() { useMinutesTimeFormat = true; }

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace arc
