#pragma once
// The course selector: the screen from which challenge races start (scene "CourseSelector").
//
// Its list page ("MainCanvas") shows every catalogue course, in catalogue order, as an entry
// made from courseSelectionTemplate under "Content" (a scroll view), above the counters of open
// courses ("UnlockAmountText") and trophies ("TrophiesWonAmountText") and the assistant's advice
// ("AssistantAdviceText"). Choosing an entry opens the info page ("CourseInfoCanvas", whose
// first child carries the CourseInfoController) on that course; there the player pages through
// the courses by swiping or with the arrows (wrapping round at both ends; locked courses are
// not skipped), buys a locked course open with diamonds, or starts the race. The back button
// and the back key go to the main menu; on the info page and the help overlay the key closes them.
//
// Course entry (courseSelectionTemplate), children by role: 0 the number label, 1 the name
// label, 2 the trophy row (five trophy images, lit by the number of cleared challenges), 3 the
// lock group (its child 1 the label of the trophies still needed), 4 the leaderboard mark,
// 5 the course picture; the entry carries a CourseIconClicker.
//
// Swipes count only while the swipe handler is registered: from opening the info page until it
// is closed, and not while one of this screen's popups is open (see the operations). A swipe
// whose horizontal distance is more than SWIPE_DISTANCE canvas units pages on: to the right the
// previous course, to the left the next one.
//
// Popups, the store and the help overlay are made from the templates under "Canvas". The counters'
// plus buttons (CurrencyIconController::StoreRequests) open this screen's store on their tab.
#include <map>
#include <string>

#include "courses/SwipeGesture.h"
#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/GameObject.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class CourseData;
class CourseInfoController;
class Text;

class CourseSelectorHandler : public Component, public ISubscriptionListener {
public:
    static constexpr float SWIPE_DISTANCE = 100.0f;
    static constexpr int DIAMONDS_FOR_TICKETS = 30;
    static constexpr float PAGE_SECONDS = 0.15f;  // one screen width of the page animation

    // The live selector while its scene is loaded, else null.
    static CourseSelectorHandler* Instance();

    Handle<GameObject> canvas, scrollViewContent, mainCanvas, courseInfoCanvas;
    Handle<Text> trophiesWonAmountText, unlockAmountText, assistantAdviceText;
    Template courseSelectionTemplate;
    Template ticketPopupTemplate;
    Template diamondPopupTemplate;
    Template storeTemplate;
    Template tutorialCanvasTemplate;
    Template popupRewardTemplate;
    Template popupGeneralMessageTemplate;
    // The yes/no question that names the price before a course is bought open.
    Template questionPopupTemplate;
    std::map<std::string, Handle<GameObject>> courseIconInstances;
    Handle<GameObject> tutorialCanvasInstance;
    std::string currentlySelectedCourse;
    int tutorialStep = 0;

    // Buttons of the scene.
    void OnContinueLastCourse();
    void OnCourseInfoClosed();
    void OnCourseConfirmed();
    void OnInfoButtonPressed();
    void OnBackButtonPressed();
    // Entries, arrows and swipes; the info page's unlock button.
    void OnCourseIconClicked(const std::string& courseName);
    void OnSwipeLeft();
    void OnSwipeRight();
    // Asks first ("Open Palm Island 5 for 60 diamonds?"); only yes spends the diamonds (the back
    // key answers no, through the question's BackKeyButton).
    void OnCourseUnlocked(const std::string& courseName, int diamondCost);
    // The open question, or null.
    GameObject* OpenUnlockQuestion() const { return unlockQuestion.Get(); }
    // The not-enough-diamonds popup and the rewarded-ad handler.
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

    void PopulateStats();
    void PopulateCourseList();
    void OnSwipe(const SwipeFinger& finger);
    void OpenOutOfTicketsPopup();
    void OnWatchRewardedVideo(GameObject* popup);
    void OnBuyMoreTickets(GameObject* popup);
    void OnBuyMoreDiamonds(GameObject* popup);
    void OnClosePopup(GameObject* popup);
    void RestoreSwipeOnClose() { RegisterSwipe(); }
    GameObject* OpenRewardPopup(const std::string& itemImageUrl, const std::string& itemDescriptionText,
                                const std::string& rewardDescriptionText);
    GameObject* OpenMessagePopup(const std::string& headlineIdentifier, const std::string& messageIdentifier);
    void DisplayTutorial();
    void OnNextTutorialStepPressed();

    bool IsSwipeRegistered() const { return swipeRegistered; }
    CourseInfoController* Info() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuyCourseOpen(const std::string& courseName, int diamondCost);
    void CloseUnlockQuestion();
    Handle<GameObject> unlockQuestion;

    // Forwards the counters' store requests; kept apart from the popups' events, which share
    // the name "openStoreDiamond".
    class StoreRequestListener : public ISubscriptionListener {
    public:
        explicit StoreRequestListener(CourseSelectorHandler& owner) : owner(owner) {}
        void SubscriptionEventHappened(const std::string& eventIdentifier) override;

    private:
        CourseSelectorHandler& owner;
    };

    enum class StoreTab { TrophyTicket, GrandPrixTicket, Diamond };

    void FillEntry(GameObject& entry, const CourseData& course);
    void ShowInfoPage(const std::string& courseName);
    void SelectNeighbour(int direction);
    void RegisterSwipe();
    void UnregisterSwipe();
    void SetTutorialTexts(const char* bodyKey, const char* buttonKey);
    // The last page's button and the back key put the overlay away.
    void CloseTutorial();
    // Without a touch screen the overlay ends with a page of the desktop keys.
    static bool HasKeysPage();
    GameObject* OpenStore(StoreTab tab);
    GameObject* MakeUnderCanvas(const Template& source);
    void StopListeningToAds();
    void StartPageAnimation(const char* name, bool toNext);
    Sequence AnimatePage(bool toNext);
    void MovePage(float dx);
    void PlacePage();

    SwipeGesture swipe;
    bool swipeRegistered = false;
    bool listeningToAds = false;
    StoreRequestListener storeRequests{*this};
};

}  // namespace arc
