/*
 * Fills the parts of a page that show one course: five challenge rows, the records and the price
 * on the unlock button. Awake looks the labels up by child index, and SetCourseName stores a name
 * and redraws from CourseHandler and CourseStatisticHandler; the challenge panel just passes the
 * name on to its rows. Rows and records redraw in Start too, so a name set earlier shows then,
 * while an empty name draws nothing. The unlock button keeps the name and price it was given and
 * hands both to CourseSelectorHandler on a tap.
 */
#include "courses/CourseInfoPanels.h"

#include <algorithm>

#include "courses/CourseHandler.h"
#include "courses/CourseSelectorHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arc {

namespace {
GameObject* ChildAt(GameObject* parent, size_t index) { return parent ? parent->Child(index) : nullptr; }

// Takes null and gives null, so lookups can be chained through a missing child without a test at
// each step.
template <class T>
T* ComponentOf(GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

const Color ChallengeRowController::trophyWon{1.0f, 1.0f, 1.0f, 1.0f};
const Color ChallengeRowController::trophyNotWon{1.0f, 1.0f, 1.0f, 0.5f};

void ChallengeRowController::Awake() {
    GameObject& row = gameObject();
    trophyImage = ComponentOf<Image>(row.Child(1));
    challengeImage = ComponentOf<Image>(row.Child(3));
    challengeValue = ComponentOf<Text>(row.Child(4));
    challengeText = ComponentOf<Text>(row.Child(5));
}

void ChallengeRowController::SetCourseName(const std::string& newCourseName) {
    courseName = newCourseName;
    UpdateUI();
}

void ChallengeRowController::UpdateUI() {
    if (courseName.empty() || challengeId.empty()) return;
    const auto course = CourseHandler::Instance().GetCourseData(courseName);
    if (!course) return;
    const auto challenge = std::find_if(course->challenges.begin(), course->challenges.end(),
                                        [this](const CourseChallenge& c) { return c.GetId() == challengeId; });
    // front() below needs at least one condition, so a challenge without any leaves the row as it
    // was.
    if (challenge == course->challenges.end() || challenge->GetClearConditions().empty()) return;
    const auto& cleared = CourseStatisticHandler::Instance().GetStatisticsForCourse(courseName)->clearedChallenges;
    const bool won = std::find(cleared.begin(), cleared.end(), challengeId) != cleared.end();
    // Picture and value come from the first condition alone; a second condition shows only in the
    // description.
    const ICourseClearCondition& condition = *challenge->GetClearConditions().front();
    if (Image* trophy = trophyImage.Get()) trophy->color = won ? trophyWon : trophyNotWon;
    // A picture that can't be found keeps the row's present sprite.
    if (Image* image = challengeImage.Get())
        if (const Sprite* sprite = Resources::GetSprite(condition.GetImageUrl())) image->sprite = sprite;
    if (Text* value = challengeValue.Get()) value->text = condition.GetConditionValueAsText();
    // Every condition's sentence: a challenge of a time and a turn limit must say both.
    if (Text* text = challengeText.Get()) text->text = challenge->GetDescription();
}

void ChallengePanelController::Awake() {
    GameObject* rows = gameObject().Child(1);
    // The array maps child index to named handle, child 0 to challengeOne and so on; a missing
    // child leaves its handle null, and SetCourseName passes over it.
    Handle<ChallengeRowController>* slots[] = {&challengeOne, &challengeTwo, &challengeThree, &challengeFour, &challengeFive};
    for (size_t i = 0; i < 5; ++i) *slots[i] = ComponentOf<ChallengeRowController>(ChildAt(rows, i));
}

void ChallengePanelController::SetCourseName(const std::string& newCourseName) {
    courseName = newCourseName;
    for (ChallengeRowController* row : {challengeOne.Get(), challengeTwo.Get(), challengeThree.Get(), challengeFour.Get(),
                                        challengeFive.Get()})
        if (row) row->SetCourseName(newCourseName);
}

void RecordPanelController::Awake() {
    GameObject* values = gameObject().Child(1);
    timeText = ComponentOf<Text>(ChildAt(values, 1));
    turnText = ComponentOf<Text>(ChildAt(values, 3));
}

void RecordPanelController::SetCourseName(const std::string& newCourseName) {
    courseName = newCourseName;
    UpdateUI();
}

void RecordPanelController::UpdateUI() {
    if (courseName.empty()) return;
    const auto records = CourseStatisticHandler::Instance().GetStatisticsForCourse(courseName);
    if (Text* time = timeText.Get()) time->text = GetFastestTimeText(*records);
    if (Text* turns = turnText.Get()) turns->text = GetFewestTurnsText(*records);
}

void UnlockCourseButtonController::Awake() {
    Debug::Log("UnlockButton::Startt called");
    unlockCostText = ComponentOf<Text>(gameObject().Child(2));
}

// Name and price are stored together, so a tap buys the course at the price last shown on the
// label.
void UnlockCourseButtonController::UpdateUi(const std::string& newCourseName, int cost) {
    courseName = newCourseName;
    unlockCost = cost;
    if (Text* label = unlockCostText.Get()) label->text = std::to_string(cost);
}

void UnlockCourseButtonController::OnUnlockButtonPressed() {
    if (CourseSelectorHandler* selector = CourseSelectorHandler::Instance()) selector->OnCourseUnlocked(courseName, unlockCost);
}

}  // namespace arc
