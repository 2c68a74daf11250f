/*
 * Adds frame time to a running total and rewrites the label from it on every update, paused or
 * not. A value given to SetInitialElapsedTime is therefore displayed even while the timer stands
 * still.
 */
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

void UiTimer::Update() {
    if (!isPaused) elapsedTime += Time::DeltaTime();
    if (timerText) timerText->text = useMinutesTimeFormat ? UtilHelper::FloatToRaceTime(elapsedTime) : FormatSeconds(elapsedTime);
}

}  // namespace arc
