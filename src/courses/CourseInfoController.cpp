/*
 * Fills the course selector's info page for one course at a time. UpdateCourseInfo stores the
 * course name, then shows either the record, race and leaderboard parts or the padlock with the
 * unlock progress and price. Leaderboard standings are loaded asynchronously into a cache keyed by
 * board id, and the texts are filled from that cache for whichever course is on the page at that
 * moment. UnlockCourse switches an already displayed page from locked to open and fades the
 * padlock away.
 */
#include "courses/CourseInfoController.h"

#include "courses/CourseHandler.h"
#include "courses/CourseIcon.h"
#include "courses/CourseInfoPanels.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Log.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/UtilHelper.h"

namespace arc {

namespace {
// Passes null through, so the chained lookups below end in null when a level is absent instead of
// crashing.
GameObject* ChildAt(GameObject* parent, size_t index) { return parent ? parent->Child(index) : nullptr; }

Text* TextOf(GameObject* object) { return object ? object->GetComponent<Text>() : nullptr; }

void Show(const Handle<GameObject>& object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}

std::string RaceTimeOf(const LeaderboardScore& score) {
    return UtilHelper::LeaderboardValueToRaceTime(static_cast<int>(score.value));
}
}  // namespace

// Finds the parts by object name, so a rename in the scene must be repeated here. Later uses test
// for null, which means a part that was not found is skipped silently.
void CourseInfoController::Awake() {
    GameObject& page = gameObject();
    lockedImage = page.FindInSubtree("LockedImage");
    courseNumberText = TextOf(page.FindInSubtree("CourseNumberText"));
    courseNameText = TextOf(page.FindInSubtree("CourseNameText"));
    recordPanel = page.FindInSubtree("RecordPanel");
    challengePanel = page.FindInSubtree("ChallengePanel");
    unlockPanel = page.FindInSubtree("UnlockPanel");
    leaderboardPanel = page.FindInSubtree("LeaderboardPanel");
    unlockButton = page.FindInSubtree("UnlockCourseButton");
    courseImage = page.FindInSubtree("CourseImage");
    raceButton = page.FindInSubtree("RaceButton");
}

// These accessors go by child position, counted from zero: the progress text is child 1 of child 1
// of the unlock panel, and the price is child 4 of the same parent. Reordering those children in
// the scene would put values into the wrong texts.
Text* CourseInfoController::ProgressText() const { return TextOf(ChildAt(ChildAt(unlockPanel.Get(), 1), 1)); }
Text* CourseInfoController::PriceText() const { return TextOf(ChildAt(ChildAt(unlockPanel.Get(), 1), 4)); }
GameObject* CourseInfoController::SignInHint() const { return ChildAt(leaderboardPanel.Get(), 1); }
GameObject* CourseInfoController::ScorePanel() const { return ChildAt(leaderboardPanel.Get(), 2); }
Text* CourseInfoController::TopTimeText() const { return TextOf(ChildAt(ScorePanel(), 2)); }
Text* CourseInfoController::RankText() const { return TextOf(ChildAt(ScorePanel(), 4)); }
Text* CourseInfoController::PlayerTimeText() const { return TextOf(ChildAt(ScorePanel(), 5)); }

RecordPanelController* CourseInfoController::Records() const {
    return recordPanel ? recordPanel->GetComponent<RecordPanelController>() : nullptr;
}

// Follows courseName at the time of the call; empty for an unknown course as well as for one
// without a board.
std::string CourseInfoController::LeaderboardId() const {
    const auto course = CourseHandler::Instance().GetCourseData(courseName);
    return course ? course->leaderboardId : std::string();
}

void CourseInfoController::UpdateCourseInfo(const std::string& newCourseName) {
    const auto course = CourseHandler::Instance().GetCourseData(newCourseName);
    // An unknown name leaves the page and courseName as they were.
    if (!course) return;
    courseName = newCourseName;
    const auto records = CourseStatisticHandler::Instance().GetStatisticsForCourse(courseName);

    if (Text* number = courseNumberText.Get()) number->text = "#" + course->number.value_or("");
    if (Text* name = courseNameText.Get()) name->text = course->GetTranslatedCourseName() + " " + course->GetCourseSubIndex();
    if (courseImage) ShowCourseIcon(courseImage->GetComponent<Image>(), *course);

    // A fade still running belongs to the course bought open before paging on.
    StopSequence("FadePadlock");
    // A stopped fade leaves the padlock partly transparent, so its alpha is put back before a
    // locked course can show it.
    SetPadlockAlpha(PADLOCK_ALPHA);

    const bool open = IsUnlocked(*records);
    Show(lockedImage, !open);
    Show(unlockButton, !open);
    Show(unlockPanel, !open);
    Show(recordPanel, open);
    Show(raceButton, open);
    if (open) {
        if (RecordPanelController* panel = Records()) panel->SetCourseName(courseName);
        ShowLeaderboard(course->leaderboardId);
    } else {
        Show(leaderboardPanel, false);
        const int won = CourseStatisticHandler::Instance().GetTotalTrophiesWon();
        const int needed = course->unlockTrophyAmount;
        // Each trophy still missing adds to the price: with 12 won and 20 needed, it is 8 times
        // DIAMONDS_PER_MISSING_TROPHY.
        const int price = (needed - won) * DIAMONDS_PER_MISSING_TROPHY;
        if (Text* progress = ProgressText()) progress->text = std::to_string(won) + "/" + std::to_string(needed);
        if (Text* label = PriceText()) label->text = std::to_string(price);
        if (auto* button = unlockButton ? unlockButton->GetComponent<UnlockCourseButtonController>() : nullptr)
            button->UpdateUi(courseName, price);
    }
    // Runs for locked and open courses alike, so the challenges can be read before the course is
    // unlocked.
    if (auto* panel = challengePanel ? challengePanel->GetComponent<ChallengePanelController>() : nullptr)
        panel->SetCourseName(courseName);
}

void CourseInfoController::ShowLeaderboard(const std::string& boardId) {
    if (boardId.empty()) {
        Show(leaderboardPanel, false);
        return;
    }
    Show(leaderboardPanel, true);
    // Clears the previous course's times first, because the new ones may arrive later or not at
    // all.
    ZeroLeaderboardTexts();
    const bool signedIn = GameServices::Instance().IsSignedIn();
    if (GameObject* hint = SignInHint()) hint->SetActive(!signedIn);
    if (GameObject* scores = ScorePanel()) scores->SetActive(signedIn);
    if (signedIn) CheckBestLeaderboardResult();
}

void CourseInfoController::ZeroLeaderboardTexts() {
    if (Text* top = TopTimeText()) top->text = "--.--.--";
    if (Text* rank = RankText()) rank->text = "X.";
    if (Text* time = PlayerTimeText()) time->text = "--.--.--";
}

void CourseInfoController::CheckBestLeaderboardResult() {
    const std::string boardId = LeaderboardId();
    if (boardId.empty()) return;
    // A stored answer is shown without a new request. A failed load stores nothing, so that board
    // is asked for again the next time.
    if (cacheLeaderboards.count(boardId)) {
        UpdateLeaderboardWithCachedValue();
        return;
    }
    LeaderboardQuery query;
    query.boardId = boardId;
    query.timeScope = LeaderboardTimeScope::AllTime;
    query.userScope = LeaderboardUserScope::Global;
    query.startRank = 1;
    // One row from rank 1 is enough for the top time; the player's own standing comes separately
    // in playerScore.
    query.count = 1;
    // The reply may come after the page is gone, so the callback holds a handle and tests it
    // instead of keeping a raw pointer.
    Handle<CourseInfoController> self(this);
    GameServices::Instance().LoadScores(query, [self, boardId](const LeaderboardScores& result) {
        CourseInfoController* page = self.Get();
        if (!page) return;
        if (result.success) {
            // Stored under the id captured with the request, since the page may have moved to
            // another course by now.
            page->cacheLeaderboards[boardId] = result;
            if (result.scores.empty()) {
                Debug::Log("No best score found");
            } else {
                const LeaderboardScore& best = result.scores.front();
                Debug::Log("Best: " + best.userId + ", Time: " + best.formattedValue + ", rank: " + std::to_string(best.rank));
            }
            if (const auto& player = result.playerScore)
                Debug::Log("Player: " + player->userId + ", Time: " + player->formattedValue + ", rank: " +
                           std::to_string(player->rank));
            Debug::Log("Course name is: " + page->courseName);
        }
        // Looks up the current course's board, not the one that just replied. If the reply for
        // course A arrives while B is shown, A's standing is only cached and B's texts are filled
        // only from B's own entry.
        page->UpdateLeaderboardWithCachedValue();
    });
}

void CourseInfoController::UpdateLeaderboardWithCachedValue() {
    const auto cached = cacheLeaderboards.find(LeaderboardId());
    if (cached == cacheLeaderboards.end()) return;
    const LeaderboardScores& standing = cached->second;
    // With no scores on the board, the placeholder dashes stay; the same goes for rank and time
    // when the player has no score.
    if (!standing.scores.empty())
        if (Text* top = TopTimeText()) top->text = RaceTimeOf(standing.scores.front());
    if (const auto& player = standing.playerScore) {
        if (Text* rank = RankText()) rank->text = std::to_string(player->rank) + ".";
        if (Text* time = PlayerTimeText()) time->text = RaceTimeOf(*player);
    }
}

void CourseInfoController::OnCheckLeaderboardClicked() {
    GameServices& services = GameServices::Instance();
    // Leaves before the click sound, so a signed-out click has no effect at all.
    if (!services.IsSignedIn()) return;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    services.ShowLeaderboards(LeaderboardId());
}

// Changes only what the page shows, for the course in courseName. The padlock is left visible here
// because FadePadlock hides it at the end.
void CourseInfoController::UnlockCourse() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlaySoundEffect(unlockSound, 1.0f);
    Show(unlockButton, false);
    Show(unlockPanel, false);
    Show(recordPanel, true);
    Show(raceButton, true);
    if (RecordPanelController* panel = Records()) panel->SetCourseName(courseName);
    if (const auto course = CourseHandler::Instance().GetCourseData(courseName)) ShowLeaderboard(course->leaderboardId);
    StartSequence("FadePadlock", FadePadlock());
}

void CourseInfoController::SetPadlockAlpha(float alpha) {
    // Replaces the whole colour, so any tint on the padlock image becomes white.
    if (Image* padlock = lockedImage ? lockedImage->GetComponent<Image>() : nullptr) padlock->color = Color{1.0f, 1.0f, 1.0f, alpha};
}

// Lowers the alpha by PADLOCK_FADE_STEP, PADLOCK_FADE_STEPS times, waiting PADLOCK_FADE_WAIT
// seconds after each step. The name given to StartSequence must match the one UpdateCourseInfo
// stops.
Sequence CourseInfoController::FadePadlock() {
    float alpha = PADLOCK_ALPHA;
    for (int i = 0; i < PADLOCK_FADE_STEPS; ++i) {
        alpha -= PADLOCK_FADE_STEP;
        SetPadlockAlpha(alpha);
        co_await WaitSeconds(PADLOCK_FADE_WAIT);
    }
    // The image is reused for the next locked course, so its alpha is restored. Hiding follows at
    // once, with no wait between the two.
    SetPadlockAlpha(PADLOCK_ALPHA);
    Show(lockedImage, false);
}

}  // namespace arc
