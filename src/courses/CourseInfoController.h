#pragma once
// The course info page: the second page of the course selector, on the first child of its
// "CourseInfoCanvas". It shows one course: its number, name and picture, and then either its
// records, its challenges and its leaderboard standing (an open course) or a padlock, the
// player's trophies towards the course and the unlock button with its diamond price (a locked
// course). The selector calls UpdateCourseInfo whenever the page opens or pages on, and
// UnlockCourse after the player bought the shown course open.
//
// Parts found by name below the page when it is created:
//   "LockedImage" the padlock, "CourseNumberText", "CourseNameText", "CourseImage" (the picture),
//   "RecordPanel" (RecordPanelController), "ChallengePanel" (ChallengePanelController),
//   "UnlockPanel": its child 1 holds the progress label (child 1) and the price label (child 4),
//   "LeaderboardPanel": child 1 the sign-in hint, child 2 the score panel with the top time
//   (child 2), the player's rank (child 4) and the player's time (child 5),
//   "UnlockCourseButton" (UnlockCourseButtonController), "RaceButton" (shown for open courses).
//
// Standings: a course's leaderboard is asked once per visit of the selector (signed in only);
// a loaded standing is kept for the page's life and shown again without a new query. A failed
// query keeps nothing, so the next look at the course asks again. Replies that arrive after the
// page moved on to another course are kept but not shown.
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/services/GameServiceTypes.h"

namespace arc {

struct AudioClip;
class Image;
class Text;
class RecordPanelController;
class ChallengePanelController;
class UnlockCourseButtonController;

class CourseInfoController : public Component {
public:
    static constexpr int DIAMONDS_PER_MISSING_TROPHY = 10;
    static constexpr float PADLOCK_ALPHA = 0.73f;
    static constexpr float PADLOCK_FADE_STEP = 0.07f;
    static constexpr int PADLOCK_FADE_STEPS = 10;
    static constexpr float PADLOCK_FADE_WAIT = 0.033f;

    Handle<GameObject> lockedImage;
    Handle<Text> courseNumberText, courseNameText;
    Handle<GameObject> recordPanel, challengePanel, unlockPanel, leaderboardPanel;
    Handle<GameObject> unlockButton;
    Handle<GameObject> courseImage, raceButton;
    std::string courseName;
    std::map<std::string, LeaderboardScores> cacheLeaderboards;
    const AudioClip* unlockSound = nullptr;

    void UpdateCourseInfo(const std::string& newCourseName);
    // The shown course was bought open: the unlock sound, the records instead of the price, and
    // the padlock fades away.
    void UnlockCourse();
    // Signed in only: the game services' own screen of the course's leaderboard.
    void OnCheckLeaderboardClicked();
    void CheckBestLeaderboardResult();
    void UpdateLeaderboardWithCachedValue();
    void ZeroLeaderboardTexts();

    // The labels, by their roles (null when missing).
    Text* ProgressText() const;
    Text* PriceText() const;
    Text* TopTimeText() const;
    Text* RankText() const;
    Text* PlayerTimeText() const;
    GameObject* SignInHint() const;
    GameObject* ScorePanel() const;

protected:
    void Awake() override;

private:
    Sequence FadePadlock();
    void SetPadlockAlpha(float alpha);
    void ShowLeaderboard(const std::string& boardId);
    std::string LeaderboardId() const;
    RecordPanelController* Records() const;
};

}  // namespace arc
