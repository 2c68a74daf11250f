#include "championship/HeatResultScreen.h"

#include "championship/ChampionshipHandler.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "player/save/ChampionshipEvent.h"
#include "presentation/AudioHandler.h"
#include "shell/SceneSwitcher.h"

namespace arc {

void HeatResultScreen::Start() { StartSequence("AnimateShowResults", AnimateShowResults()); }

// The screen's top and bottom edges move together: a stretched screen keeps its size.
void HeatResultScreen::PlaceAt(float y) {
    if (RectTransform* rect = gameObject().rectTransform()) rect->anchoredPosition = {rect->anchoredPosition.x, y};
}

Sequence HeatResultScreen::AnimateShowResults() {
    const float height = Screen::CANVAS_HEIGHT;
    const float speed = height / SLIDE_SECONDS;
    PlaceAt(height);
    float slid = 0.0f;
    for (;;) {
        co_await NextFrame();
        const float step = Time::DeltaTime() * speed;
        if (!(slid < height - step)) break;
        slid += step;
        PlaceAt(height - slid);
    }
    PlaceAt(0.0f);
}

const ChampionshipCourseData* HeatResultScreen::CourseOf(const ChampionshipEvent& event) {
    const auto championship = ChampionshipHandler::Instance().GetCurrentChampionshipData();
    return championship ? championship->GetCourseDataByNumber(event.id) : nullptr;
}

GameObject* HeatResultScreen::Below(const char* name) const { return gameObject().FindInSubtree(name); }

Text* HeatResultScreen::LabelBelow(const char* name) const {
    GameObject* object = Below(name);
    return object ? object->GetComponent<Text>() : nullptr;
}

bool HeatResultScreen::LeaveToHub() {
    if (AudioHandler* audio = AudioHandler::Instance()) {
        audio->PlayCommonButtonClick();
        audio->StopMusicAndFadeOut(0.2f);
    }
    return SceneSwitcher::Instance().SwitchToChampionship();
}

}  // namespace arc
