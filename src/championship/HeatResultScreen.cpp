#include "championship/HeatResultScreen.h"

#include "championship/ChampionshipHandler.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "player/save/ChampionshipEvent.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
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

void HeatResultScreen::ShowEndingReason(HeatEnding ending) const {
    GameObject* object = Below("HeatEndingText");
    Text* label = object ? object->GetComponent<Text>() : nullptr;
    if (!label) return;
    const char* phrase = nullptr;
    Color color;
    switch (ending) {
        case HeatEnding::Crashed:
            phrase = "HEAT_CRASHED_TEXT";
            color = {1.0f, 0.42f, 0.36f};
            break;
        case HeatEnding::OutOfTurns:
            phrase = "HEAT_OUT_OF_TURNS_TEXT";
            color = {1.0f, 0.63f, 0.25f};
            break;
        case HeatEnding::Quit:
            phrase = "HEAT_QUIT_TEXT";
            color = {0.72f, 0.77f, 0.88f};
            break;
        case HeatEnding::None:
        case HeatEnding::Finished: break;
    }
    object->SetActive(phrase != nullptr);
    if (!phrase) return;
    label->text = Language::Instance().GetPhrase(phrase);
    label->color = color;
}

bool HeatResultScreen::LeaveToHub() {
    if (AudioHandler* audio = AudioHandler::Instance()) {
        audio->PlayCommonButtonClick();
        audio->StopMusicAndFadeOut(0.2f);
    }
    return SceneSwitcher::Instance().SwitchToChampionship();
}

}  // namespace arc
