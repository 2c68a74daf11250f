#include "courses/ResultHandler.h"

#include <algorithm>
#include <cstdint>

#include "courses/CourseStatisticHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"
#include "presentation/AutoTranslator.h"
#include "presentation/Language.h"
#include "presentation/PopupRewardController.h"
#include "presentation/PulsingAlpha.h"
#include "presentation/UiUtil.h"
#include "presentation/UtilHelper.h"

namespace arc {

namespace {
constexpr Color NEWLY_CLEARED_COLOR{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color NOT_CLEARED_COLOR{1.0f, 1.0f, 1.0f, 0.5f};
// A trophy won in this race glows gold.
constexpr Color LIT_TROPHY_COLOR{1.0f, 0.85f, 0.25f, 1.0f};

// Each ending's words and look: the headline's colour and the card's.
struct EndingLook {
    const char* headline;
    const char* reason;
    Color headlineColor;
    Color cardColor;
};
EndingLook LookOf(ResultHandler::Ending ending) {
    using E = ResultHandler::Ending;
    switch (ending) {
        case E::Finished: return {"RESULT_FINISHED", "RESULT_FINISHED_TEXT", {1.0f, 0.82f, 0.25f}, {0.14f, 0.19f, 0.31f}};
        case E::OutOfTurns:
            return {"RESULT_OUT_OF_TURNS", "RESULT_OUT_OF_TURNS_TEXT", {1.0f, 0.63f, 0.25f}, {0.26f, 0.2f, 0.13f}};
        case E::Quit: return {"RESULT_QUIT", "RESULT_QUIT_TEXT", {0.72f, 0.77f, 0.88f}, {0.17f, 0.19f, 0.25f}};
        case E::Crashed: break;
    }
    return {"RESULT_CRASHED", "RESULT_CRASHED_TEXT", {1.0f, 0.42f, 0.36f}, {0.26f, 0.14f, 0.19f}};
}

const char* Flag(bool on) { return on ? "True" : "False"; }

// Start alpha 1, between 0.5 and 1, one alpha unit per second.
void Pulse(GameObject& object, bool isImage) {
    // Reuses a pulse the object already has, so repeated calls do not stack components on it.
    PulsingAlpha* pulse = object.GetComponent<PulsingAlpha>();
    if (!pulse) pulse = object.AddComponent<PulsingAlpha>();
    pulse->StartPulse(1.0f, 0.5f, 1.0f, 1.0f, isImage);
}

void Pulse(Text* label) {
    if (label) Pulse(label->gameObject(), false);
}

void SetText(Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void ResultHandler::Awake() {
    courseNumberText = FindBelow("CourseNumberText");
    courseNameText = FindBelow("CourseNameText");
    resultSummary = FindBelow("ResultSummary");
    challengeSummary = FindBelow("ChallengeSummary");
    leaderboardSummary = FindBelow("LeaderboardSummary");
}

// Looks below the panel first, so a same-named object elsewhere in the scene is taken only when
// the panel has none. Returns null, after a warning, when neither search finds it.
GameObject* ResultHandler::FindBelow(const char* name) const {
    if (GameObject* o = gameObject().FindInSubtree(name)) return o;
    GameObject* o = World::Exists() ? World::Current().Find(name) : nullptr;
    if (!o) Debug::LogWarning(std::string("ResultHandler: no object named ") + name);
    return o;
}

// A null name means that the group object itself carries the Text. The result may be null; SetText
// and Pulse accept that, so callers pass it on unchecked.
Text* ResultHandler::Label(const Handle<GameObject>& group, const char* name) const {
    GameObject* root = group.Get();
    GameObject* o = root ? (name ? root->FindInSubtree(name) : root) : nullptr;
    Text* label = o ? o->GetComponent<Text>() : nullptr;
    if (!label) Debug::LogWarning(std::string("ResultHandler: no label ") + (name ? name : "on the group"));
    return label;
}

void ResultHandler::ShowCourseResult(const CourseData& courseData, const CourseLapStatistics& courseResult,
                                     const std::shared_ptr<CourseStatistics>& courseStatistics) {
    CourseStatistics& records = *courseStatistics;
    ShowEnding(Ending::Finished, IsTimeRecord(records, courseResult) || IsTurnRecord(records, courseResult));
    ShowCourseLabels(courseData);
    ShowThisLap(courseResult);
    ShowBest(records, &courseResult);
    FillInChallengeInfo(courseData, &courseResult, records);
    {
        SaveHandler::Action action;  // the lap's records and the course reward reach the file together
        UpdateRecords(records, courseResult);
        GrantCourseReward(courseData, records);
        SaveHandler::Instance().Save();
    }
    ShowRewardLine(courseData);

    GameServices& services = GameServices::Instance();
    if (services.IsSignedIn()) {
        AchievementHandler::Instance().ReportChallengeAchievements();
        HideLeaderboardPart("SignInHint");
        UploadToLeaderboard(courseResult, courseData);
    } else if (courseData.HasLeaderboard()) {
        HideLeaderboardPart("ScorePanel");
    }
    if (!courseData.HasLeaderboard() && leaderboardSummary) leaderboardSummary->SetActive(false);
}

void ResultHandler::ShowFailedResult(const CourseData& courseData, Ending ending) {
    ShowEnding(ending, false);
    const auto records = CourseStatisticHandler::Instance().GetStatisticsForCourse(courseData.name.value_or(""));
    ShowCourseLabels(courseData);
    ShowBest(*records, nullptr);
    FillInChallengeInfo(courseData, nullptr, *records);
    ShowRewardLine(courseData);
    if (!courseData.HasLeaderboard()) {
        if (leaderboardSummary) leaderboardSummary->SetActive(false);
        return;
    }
    if (!GameServices::Instance().IsSignedIn()) {
        HideLeaderboardPart("ScorePanel");
        return;
    }
    HideLeaderboardPart("SignInHint");
    LoadLeaderboardStanding(courseData.leaderboardId);
}

void ResultHandler::ShowEnding(Ending ending, bool newRecord) {
    shownEnding = ending;
    const EndingLook look = LookOf(ending);
    Language& language = Language::Instance();
    if (GameObject* headline = FindBelow("ResultHeadline")) {
        if (auto* translator = headline->GetComponent<AutoTranslator>()) {
            translator->phraseId = look.headline;
            translator->ForceUpdate();
        }
        if (Text* text = headline->GetComponent<Text>()) text->color = look.headlineColor;
    }
    if (GameObject* reason = FindBelow("ResultReason")) {
        if (Text* text = reason->GetComponent<Text>()) {
            text->text = language.GetPhrase(newRecord ? "RESULT_NEW_RECORD" : look.reason);
            text->color = newRecord ? look.headlineColor : Color{0.79f, 0.84f, 0.94f};
            if (newRecord) Pulse(text);
        }
    }
    if (GameObject* card = FindBelow("ResultCard"))
        if (Image* image = card->GetComponent<Image>()) image->color = look.cardColor;
}

void ResultHandler::ShowCourseLabels(const CourseData& courseData) {
    // A course without a number shows a bare "#".
    SetText(Label(courseNumberText, nullptr), "#" + courseData.number.value_or(""));
    SetText(Label(courseNameText, nullptr), courseData.GetTranslatedCourseName() + " " + courseData.GetCourseSubIndex());
}

void ResultHandler::ShowThisLap(const CourseLapStatistics& lap) {
    SetText(Label(resultSummary, "LapTimeText"), FormatSeconds(lap.lapTime));
    SetText(Label(resultSummary, "LapTurnsText"), std::to_string(lap.turnsUsed));
    SetText(Label(resultSummary, "LapFlagsText"), std::to_string(lap.flagsCollected));
}

// With a lap, a record it sets is shown (and pulses with the lap's own label); without one, the
// stored records.
void ResultHandler::ShowBest(const CourseStatistics& records, const CourseLapStatistics* lap) {
    Text* bestTime = Label(resultSummary, "BestTimeText");
    Text* fewestTurns = Label(resultSummary, "FewestTurnsText");
    // The null test must come first, as the comparison dereferences the lap.
    const bool timeRecord = lap && IsTimeRecord(records, *lap);
    const bool turnRecord = lap && IsTurnRecord(records, *lap);
    // The stored records do not hold this lap yet, so a new record has to be printed from the lap
    // itself.
    SetText(bestTime, timeRecord ? FormatSeconds(lap->lapTime) : GetFastestTimeText(records));
    SetText(fewestTurns, turnRecord ? std::to_string(lap->turnsUsed) : GetFewestTurnsText(records));
    if (timeRecord) {
        Pulse(Label(resultSummary, "LapTimeText"));
        Pulse(bestTime);
    }
    if (turnRecord) {
        Pulse(Label(resultSummary, "LapTurnsText"));
        Pulse(fewestTurns);
    }
}

void ResultHandler::FillInChallengeInfo(const CourseData& courseData, const CourseLapStatistics* courseResult,
                                        const CourseStatistics& courseStatistics) {
    // Taken before the records change: the lap's own clears are the new ones.
    const std::vector<std::string> newlyCleared =
        courseResult ? GetClearedChallengesInLap(courseStatistics, *courseResult) : std::vector<std::string>{};
    const std::vector<std::string>& before = courseStatistics.clearedChallenges;
    // Cleared before the early return below, so ChallengeRows() is empty rather than stale when no
    // rows can be made.
    rows.clear();
    GameObject* parent = challengeSummary.Get();
    if (!parent || !challengeRowTemplate) return;
    for (const CourseChallenge& challenge : courseData.challenges) {
        GameObject* row = World::Current().Instantiate(challengeRowTemplate, parent);
        rows.push_back(row);
        if (GameObject* textObject = row->Child(1))
            if (Text* text = textObject->GetComponent<Text>()) text->text = challenge.GetDescription();
        const std::string& id = challenge.GetId();
        // The two flags are looked up separately, in this lap's new clears and in the records from
        // before it; both false means the challenge is still open.
        MarkRow(*row, std::find(newlyCleared.begin(), newlyCleared.end(), id) != newlyCleared.end(),
                std::find(before.begin(), before.end(), id) != before.end());
    }
}

void ResultHandler::MarkRow(GameObject& row, bool newlyCleared, bool clearedBefore) {
    GameObject* icon = row.Child(0);
    GameObject* textObject = row.Child(1);
    Text* text = textObject ? textObject->GetComponent<Text>() : nullptr;
    Image* image = icon ? icon->GetComponent<Image>() : nullptr;
    if (newlyCleared) {
        if (text) text->color = NEWLY_CLEARED_COLOR;
        if (image) image->color = LIT_TROPHY_COLOR;
        if (icon) icon->transform().SetLocalScale({1.15f, 1.15f, 1.0f});
        if (icon) Pulse(*icon, true);
        if (textObject) Pulse(*textObject, false);
    } else if (!clearedBefore) {
        if (text) text->color = NOT_CLEARED_COLOR;
        if (image) image->color = NOT_CLEARED_COLOR;
    }
}

// Recorded in the save record before the save, so a course pays its reward at most once.
// The line under the challenges invites the player to clear all five for the diamonds, and says
// that they were won once the course's reward has been paid.
void ResultHandler::ShowRewardLine(const CourseData& courseData) {
    GameObject* line = FindBelow("RewardText");
    auto* translator = line ? line->GetComponent<AutoTranslator>() : nullptr;
    if (!translator) return;
    const std::vector<std::string>& rewarded = SaveHandler::Instance().GetSaveData().rewardedChallengeCourses;
    // Read from the save data, so the lap that earns the reward shows it as won only because
    // GrantCourseReward has already run.
    const bool won = std::find(rewarded.begin(), rewarded.end(), courseData.name.value_or("")) != rewarded.end();
    translator->phraseId = won ? "CHALLENGE_REWARD_WON" : "CHALLENGE_REWARD_HINT";
    translator->ForceUpdate();
}

// Pays once per course, with the list of rewarded course names as its memory. The lap that brings
// the count to 5 adds the name and pays 5 diamonds; on the next lap the count is still 5, but the
// name is found and nothing is paid. The caller must save afterwards.
void ResultHandler::GrantCourseReward(const CourseData& courseData, const CourseStatistics& records) {
    if (GetNumberOfClearedChallenges(records) != CHALLENGES_FOR_REWARD) return;
    const std::string name = courseData.name.value_or("");
    std::vector<std::string>& rewarded = SaveHandler::Instance().GetSaveData().rewardedChallengeCourses;
    if (std::find(rewarded.begin(), rewarded.end(), name) != rewarded.end()) return;
    rewarded.push_back(name);
    DiamondHandler::Instance().IncreaseDiamonds(COURSE_REWARD_DIAMONDS);
    Analytics::Instance().ItemAcquired(Analytics::CurrencyType::Soft, REWARD_TRANSACTION_CONTEXT, COURSE_REWARD_DIAMONDS,
                                       "diamond");
    StartSequence("OpenRewardPopup", OpenRewardPopup());
}

Sequence ResultHandler::OpenRewardPopup() {
    co_await WaitSeconds(1.0f);
    // Looked up after the wait, since the scene may have changed in that second. The diamonds are
    // already paid, so giving up here costs only the popup.
    GameObject* canvas = World::Current().Find("Canvas");
    if (!rewardPopupTemplate || !canvas) co_return;
    GameObject* popup = World::Current().Instantiate(rewardPopupTemplate, canvas);
    if (auto* controller = popup->GetComponent<PopupRewardController>())
        controller->SetRewardInfo("diamond-icon", std::to_string(COURSE_REWARD_DIAMONDS),
                                  Language::Instance().GetPhrase("REWARD_CHALLENGE_COMPLETE"));
    UiUtil::RectTransformToFullscreen(*popup);
}

void ResultHandler::UploadToLeaderboard(const CourseLapStatistics& lap, const CourseData& courseData) {
    if (!courseData.HasLeaderboard()) return;
    const int64_t score = UtilHelper::RaceTimeToLeaderboardValue(lap.lapTime);
    const std::string boardId = courseData.leaderboardId;
    Handle<ResultHandler> self(this);
    const ScoreProof proof{lapReplay, lap.turnsUsed, lap.flagsCollected, {}};
    GameServices::Instance().ReportScoreWithReplay(score, boardId, proof, [self, boardId](bool success) {
        Debug::Log(std::string("Report leaderboard time: ") + Flag(success));
        if (success && self) self->LoadLeaderboardStanding(boardId);
    });
}

void ResultHandler::LoadLeaderboardStanding(const std::string& boardId) {
    LeaderboardQuery query;
    query.boardId = boardId;
    // Asks for the first rank alone, for the best time; the player's own standing comes separately
    // in playerScore.
    query.startRank = 1;
    query.count = 1;
    Handle<ResultHandler> self(this);
    GameServices::Instance().LoadScores(query, [self](const LeaderboardScores& result) {
        if (!self || !result.success) return;
        const auto& player = result.playerScore;
        if (player)
            Debug::Log("User: " + player->userId + ", Time: " + player->formattedValue +
                       ", rank: " + std::to_string(player->rank));
        // An empty board has no front entry, so the top time label is then left untouched.
        if (!result.scores.empty())
            SetText(self->Label(self->leaderboardSummary, "TopTimeText"),
                    UtilHelper::LeaderboardValueToRaceTime(static_cast<int>(result.scores.front().value)));
        if (player) {
            // The player may have no score on this board; otherwise rank 3 reads "3.".
            SetText(self->Label(self->leaderboardSummary, "RankText"), std::to_string(player->rank) + ".");
            SetText(self->Label(self->leaderboardSummary, "PlayerTimeText"),
                    UtilHelper::LeaderboardValueToRaceTime(static_cast<int>(player->value)));
        }
    });
}

// A missing group or part is passed over silently, without the warning that Label gives.
void ResultHandler::HideLeaderboardPart(const char* name) {
    GameObject* summary = leaderboardSummary.Get();
    if (GameObject* part = summary ? summary->FindInSubtree(name) : nullptr) part->SetActive(false);
}

}  // namespace arc
