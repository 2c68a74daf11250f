#include "race/UiTimer.h"

#include "courses/CourseChallenge.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "presentation/UtilHelper.h"

namespace arc {

void UiTimer::Awake() {
    timerText = GetComponent<Text>();
    if (!timerText) Debug::LogError("UiTimer on '" + gameObject().Name() + "' has no text label");
    elapsedTime = 0.0f;
    isPaused = true;
    useMinutesTimeFormat = false;
}

void UiTimer::StartTimer() {
    if (!isPaused) return;
    isPaused = false;
    stepsDoneAtStart = Time::FixedStepsDone();
    stepsCounted = 0;
}

void UiTimer::PauseTimer() {
    CountFinishedSteps();
    isPaused = true;
}

void UiTimer::CountFinishedSteps() {
    elapsedTime = GetElapsedTime();
    if (!isPaused) stepsCounted = Time::FixedStepsDone() - stepsDoneAtStart;
}

float UiTimer::GetElapsedTime() const {
    float time = elapsedTime;
    if (!isPaused)
        for (int64_t counted = stepsCounted; stepsDoneAtStart + counted < Time::FixedStepsDone(); ++counted)
            time += Time::FIXED_DELTA_TIME;
    return time;
}

void UiTimer::Update() {
    CountFinishedSteps();
    if (timerText) timerText->text = useMinutesTimeFormat ? UtilHelper::FloatToRaceTime(elapsedTime) : FormatSeconds(elapsedTime);
}

}  // namespace arc
