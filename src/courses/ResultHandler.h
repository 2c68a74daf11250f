#pragma once
// The result panel that ends every challenge race, on the race scene's "ResultPanel".
//
// The race director makes the panel visible and then calls exactly one of:
//   ShowCourseResult  the car crossed the finish line: shows the lap against the records and the
//                     challenges, folds the lap into the records, grants the one-off reward of a
//                     fully cleared course, saves, and (signed in) reports the challenge
//                     achievements and uploads the lap time to the course's leaderboard;
//   ShowFailedResult  the car crashed or the player quit after the start: shows the records and
//                     the challenges; nothing is recorded, uploaded or saved.
//
// The scene objects are found by name below the panel when the component is created:
//   "CourseNumberText", "CourseNameText"   labels
//   "ResultSummary"       this lap: "LapTimeText", "LapTurnsText", "LapFlagsText";
//                         the best: "BestTimeText", "FewestTurnsText"
//   "ChallengeSummary"    parent of the challenge rows (one per challenge, in catalogue order,
//                         made from challengeRowTemplate: child 0 an icon image, child 1 a label)
//   "LeaderboardSummary"  "SignInHint", and "ScorePanel" with "TopTimeText", "RankText",
//                         "PlayerTimeText"
// A label that is missing is skipped with a warning in the log.
//
// The card says why the race ended, in words and in its own colours: "ResultHeadline" (finished,
// crashed, out of turns, quit) and the line under it, "ResultReason" (what happened, or "New
// record!" pulsing when the lap set one); each challenge the lap cleared lights its trophy up.
//
// Game-service replies arrive in later frames; they write into the labels only while the panel
// still exists.
#include <memory>
#include <string>
#include <vector>

#include "courses/AchievementHandler.h"
#include "courses/CourseData.h"
#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "player/save/CourseLapStatistics.h"
#include "player/save/CourseStatistics.h"

namespace arc {

class Text;

class ResultHandler : public Component {
public:
    // Why the race ended.
    enum class Ending { Finished, Crashed, OutOfTurns, Quit };

    static constexpr int COURSE_REWARD_DIAMONDS = 5;
    static constexpr int CHALLENGES_FOR_REWARD = 5;
    static constexpr const char* REWARD_TRANSACTION_CONTEXT = "challengeReward";

    Template challengeRowTemplate;
    Template rewardPopupTemplate;

    Handle<GameObject> courseNumberText;
    Handle<GameObject> courseNameText;
    Handle<GameObject> resultSummary;
    Handle<GameObject> challengeSummary;
    Handle<GameObject> leaderboardSummary;

    // courseStatistics: the course's records as they were before this lap (the record itself,
    // which this call updates).
    void ShowCourseResult(const CourseData& courseData, const CourseLapStatistics& courseResult,
                          const std::shared_ptr<CourseStatistics>& courseStatistics);
    void ShowFailedResult(const CourseData& courseData, Ending ending = Ending::Crashed);
    Ending ShownEnding() const { return shownEnding; }
    // The replay of the lap the next ShowCourseResult shows: its leaderboard score goes with it.
    void SetLapReplay(std::string replayText) { lapReplay = std::move(replayText); }

    // The row objects made by the last call, in catalogue order (tests, tools).
    const std::vector<Handle<GameObject>>& ChallengeRows() const { return rows; }

protected:
    void Awake() override;

private:
    void ShowEnding(Ending ending, bool newRecord);
    void ShowCourseLabels(const CourseData& courseData);
    void ShowRewardLine(const CourseData& courseData);
    void ShowThisLap(const CourseLapStatistics& lap);
    void ShowBest(const CourseStatistics& records, const CourseLapStatistics* lap);
    void FillInChallengeInfo(const CourseData& courseData, const CourseLapStatistics* courseResult,
                             const CourseStatistics& courseStatistics);
    void MarkRow(GameObject& row, bool newlyCleared, bool clearedBefore);
    void GrantCourseReward(const CourseData& courseData, const CourseStatistics& records);
    Sequence OpenRewardPopup();
    void UploadToLeaderboard(const CourseLapStatistics& lap, const CourseData& courseData);
    void LoadLeaderboardStanding(const std::string& boardId);
    void HideLeaderboardPart(const char* name);

    Text* Label(const Handle<GameObject>& group, const char* name) const;
    GameObject* FindBelow(const char* name) const;

    std::vector<Handle<GameObject>> rows;
    Ending shownEnding = Ending::Crashed;
    std::string lapReplay;
};

}  // namespace arc
