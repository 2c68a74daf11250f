#include "courses/CourseSelectorHandler.h"

#include <algorithm>

#include "courses/CourseHandler.h"
#include "courses/CourseIcon.h"
#include "courses/CourseInfoController.h"
#include "courses/CourseSelectorButtons.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/BackKey.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "player/CurrencyIconController.h"
#include "player/DiamondHandler.h"
#include "player/DiamondPopupController.h"
#include "player/OutOfTicketsOffer.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/StoreCanvasController.h"
#include "player/TicketHandler.h"
#include "presentation/AssistantHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PopupMessageController.h"
#include "presentation/PopupRewardController.h"
#include "presentation/UiUtil.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
// Set in Awake and cleared in OnDestroy, so it is null while no selector is alive and callers have
// to test it.
Handle<CourseSelectorHandler> instance;

constexpr auto BLUE_TICKET = RewardedAdHandler::RewardType::BlueTicket;

AudioHandler* Audio() { return AudioHandler::Instance(); }
void CommonClick() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
}
void BackClick() {
    if (AudioHandler* audio = Audio()) audio->PlayBackButtonClick();
}
void PopupSound() {
    if (AudioHandler* audio = Audio()) audio->PlayPopupMessage();
}

// Follows child indices downwards: {0, 3, 1} is child 1 of child 3 of child 0. Once a step finds
// nothing the result stays null, and an empty path gives root itself.
GameObject* ChildPath(GameObject* root, std::initializer_list<size_t> path) {
    for (size_t index : path) root = root ? root->Child(index) : nullptr;
    return root;
}
Button* FirstButton(GameObject* under) { return under ? under->GetComponentInChildren<Button>(true) : nullptr; }
Text* TextOf(GameObject* object) { return object ? object->GetComponent<Text>() : nullptr; }
Text* FindText(const char* name) { return TextOf(World::Current().Find(name)); }

void Destroy(GameObject* object) {
    if (object) World::Current().Destroy(object);
}

std::string BlueTicketReward() { return std::to_string(RewardedAdHandler::GetRewardAmount(BLUE_TICKET)); }

std::string Phrase(const std::string& key) { return Language::Instance().GetPhrase(key); }

const std::vector<std::shared_ptr<const CourseData>>& Catalogue() { return CourseHandler::Instance().GetAllCourseData(); }
}  // namespace

CourseSelectorHandler* CourseSelectorHandler::Instance() { return instance.Get(); }

// --- lifecycle --------------------------------------------------------------------------------

void CourseSelectorHandler::Awake() {
    instance = this;
    tutorialCanvasInstance = nullptr;
    tutorialStep = 0;
    courseIconInstances.clear();
    World& world = World::Current();
    canvas = world.Find("Canvas");
    scrollViewContent = world.Find("Content");
    mainCanvas = world.Find("MainCanvas");
    courseInfoCanvas = world.Find("CourseInfoCanvas");
    trophiesWonAmountText = FindText("TrophiesWonAmountText");
    unlockAmountText = FindText("UnlockAmountText");
    assistantAdviceText = FindText("AssistantAdviceText");
    PopulateStats();
    PopulateCourseList();
    CurrencyIconController::StoreRequests().Subscribe(storeRequests);
}

void CourseSelectorHandler::Start() {
    if (GameObject* info = courseInfoCanvas.Get()) {
        UiUtil::RectTransformToFullscreen(*info);
        info->SetActive(false);
    }
    // The advice is chosen once for the visit; it does not change while the list is shown.
    if (Text* advice = assistantAdviceText.Get()) advice->text = AssistantHandler::Instance().GetChallengeText();
}

void CourseSelectorHandler::Update() {
    // The store lies over the whole screen: a swipe in it must not page the course behind it.
    if (swipeRegistered && !StoreCanvasController::Instance())
        swipe.Poll([this](const SwipeFinger& finger) { OnSwipe(finger); });
}

// The ad service and the store requests can outlive this scene, so both must let go of this object
// before it is gone.
void CourseSelectorHandler::OnDestroy() {
    UnregisterSwipe();
    StopListeningToAds();
    CurrencyIconController::StoreRequests().Unsubscribe(storeRequests);
    // A newer selector may have put itself here already; clearing then would lose it.
    if (instance.Get() == this) instance = nullptr;
}

CourseInfoController* CourseSelectorHandler::Info() const {
    GameObject* page = courseInfoCanvas ? courseInfoCanvas->Child(0) : nullptr;
    return page ? page->GetComponent<CourseInfoController>() : nullptr;
}

// --- the list page ----------------------------------------------------------------------------

void CourseSelectorHandler::PopulateStats() {
    int unlocked = 0, total = 0, won = 0, challenges = 0;
    const CourseStatisticHandler& records = CourseStatisticHandler::Instance();
    for (const auto& course : Catalogue()) {
        const auto stats = records.GetStatisticsForCourse(course->name.value_or(""));
        if (IsUnlocked(*stats)) ++unlocked;
        ++total;
        won += GetNumberOfClearedChallenges(*stats);
        challenges += static_cast<int>(course->challenges.size());
    }
    if (Text* label = unlockAmountText.Get()) label->text = std::to_string(unlocked) + "/" + std::to_string(total);
    if (Text* label = trophiesWonAmountText.Get()) label->text = std::to_string(won) + "/" + std::to_string(challenges);
}

void CourseSelectorHandler::PopulateCourseList() {
    GameObject* content = scrollViewContent.Get();
    if (!content || !courseSelectionTemplate) return;
    for (const auto& course : Catalogue()) {
        GameObject* entry = World::Current().Instantiate(courseSelectionTemplate, content);
        FillEntry(*entry, *course);
        // Kept by name so that OnCourseUnlocked can refill this one entry instead of building the
        // list again.
        courseIconInstances[course->name.value_or("")] = entry;
    }
}

void CourseSelectorHandler::FillEntry(GameObject& entry, const CourseData& course) {
    const std::string name = course.name.value_or("");
    const auto records = CourseStatisticHandler::Instance().GetStatisticsForCourse(name);
    if (Text* number = TextOf(entry.Child(0))) number->text = "#" + course.number.value_or("");
    if (Text* label = TextOf(entry.Child(1))) label->text = course.GetTranslatedCourseName() + " " + course.GetCourseSubIndex();
    GameObject* trophies = entry.Child(2);
    GameObject* lock = entry.Child(3);
    const bool open = IsUnlocked(*records);
    if (trophies) trophies->SetActive(open);
    if (lock) lock->SetActive(!open);
    if (!open) {
        // The same figures as the course's info page: trophies won of those the course needs.
        const int won = CourseStatisticHandler::Instance().GetTotalTrophiesWon();
        if (Text* needed = TextOf(ChildPath(lock, {1})))
            needed->text = std::to_string(won) + "/" + std::to_string(course.unlockTrophyAmount);
    } else if (trophies) {
        // Lit by count, not by which challenge: k cleared challenges light the first k trophies.
        const size_t lit = static_cast<size_t>(GetNumberOfClearedChallenges(*records));
        for (size_t i = 0; i < lit && i < trophies->ChildCount(); ++i) {
            Image* trophy = trophies->Child(i)->GetComponent<Image>();
            if (!trophy) continue;
            trophy->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
            if (!trophies->Child(i)->GetComponent<Outline>()) trophies->Child(i)->AddComponent<Outline>();
        }
    }
    if (GameObject* mark = entry.Child(4)) mark->SetActive(course.HasLeaderboard());
    if (GameObject* picture = entry.Child(5)) ShowCourseIcon(picture->GetComponent<Image>(), course);
    if (auto* clicker = entry.GetComponent<CourseIconClicker>()) clicker->SetCourseName(name);
}

// --- the info page ----------------------------------------------------------------------------

void CourseSelectorHandler::OnCourseIconClicked(const std::string& courseName) {
    CommonClick();
    ShowInfoPage(courseName);
}

void CourseSelectorHandler::OnContinueLastCourse() {
    CommonClick();
    // A copy: the fallback below changes what is opened, not what the save holds.
    // OnCourseConfirmed writes that when a race starts.
    std::string last = SaveHandler::Instance().GetSaveData().lastPlayedChallengeCourse;
    // A course that left the catalogue: start from the first one instead of an empty page.
    if (!CourseHandler::Instance().GetCourseData(last) && !Catalogue().empty()) last = Catalogue().front()->name.value_or("");
    ShowInfoPage(last);
}

// The way onto the info page from both an icon and the continue button. The list is hidden rather
// than destroyed, so its entries are still there for OnCourseInfoClosed and for refilling.
void CourseSelectorHandler::ShowInfoPage(const std::string& courseName) {
    if (GameObject* list = mainCanvas.Get()) list->SetActive(false);
    if (GameObject* info = courseInfoCanvas.Get()) {
        info->SetActive(true);
        std::vector<CourseNavigationArrowController*> arrows;
        info->GetComponentsInChildren(arrows);
        for (CourseNavigationArrowController* arrow : arrows) arrow->StartAnimation();
    }
    // Set before swiping is turned on, because SelectNeighbour searches from this name.
    currentlySelectedCourse = courseName;
    if (CourseInfoController* page = Info()) page->UpdateCourseInfo(courseName);
    RegisterSwipe();
}

void CourseSelectorHandler::OnCourseInfoClosed() {
    BackClick();
    if (GameObject* info = courseInfoCanvas.Get()) {
        std::vector<CourseNavigationArrowController*> arrows;
        info->GetComponentsInChildren(arrows, true);
        for (CourseNavigationArrowController* arrow : arrows) arrow->StopAnimation();
        // A slide cut short does not reach its own PlacePage, so the page would stay off to the
        // side and open there next time; the call below puts it back.
        StopSequence("AnimateNextCourse");
        StopSequence("AnimatePreviousCourse");
        PlacePage();
    }
    if (GameObject* list = mainCanvas.Get()) list->SetActive(true);
    if (GameObject* info = courseInfoCanvas.Get()) info->SetActive(false);
    UnregisterSwipe();
}

void CourseSelectorHandler::OnBackButtonPressed() {
    BackClick();
    SceneSwitcher::Instance().SwitchToMainMenu();
}

// --- paging -----------------------------------------------------------------------------------

void CourseSelectorHandler::OnSwipe(const SwipeFinger& finger) {
    // A finger moving right brings the previous course, moving left the next, as if the page were
    // pushed. A move of SWIPE_DISTANCE or less does nothing.
    const float dx = finger.scaledSwipeDelta.x;
    if (dx > SWIPE_DISTANCE)
        OnSwipeLeft();
    else if (dx < -SWIPE_DISTANCE)
        OnSwipeRight();
}

void CourseSelectorHandler::SelectNeighbour(int direction) {
    const auto& courses = Catalogue();
    const auto at = std::find_if(courses.begin(), courses.end(),
                                 [this](const auto& c) { return c->name && *c->name == currentlySelectedCourse; });
    if (at == courses.end()) return;
    const long count = static_cast<long>(courses.size());
    // Adding count keeps the left operand from going negative, since % would keep the sign. Of 5
    // courses, back from the first is (0 - 1 + 5) % 5 = 4, the last; forward from the last is (4 +
    // 1 + 5) % 5 = 0.
    const long index = ((at - courses.begin()) + direction + count) % count;
    currentlySelectedCourse = courses[static_cast<size_t>(index)]->name.value_or("");
}

// The selection moves at once and the page catches up in the middle of the slide, so two quick
// swipes go back two courses although the first may not be shown at all.
void CourseSelectorHandler::OnSwipeLeft() {
    SelectNeighbour(-1);
    if (AudioHandler* audio = Audio()) audio->PlayPageSwoosh();
    StartPageAnimation("AnimatePreviousCourse", false);
}

void CourseSelectorHandler::OnSwipeRight() {
    SelectNeighbour(+1);
    if (AudioHandler* audio = Audio()) audio->PlayPageSwoosh();
    StartPageAnimation("AnimateNextCourse", true);
}

void CourseSelectorHandler::StartPageAnimation(const char* name, bool toNext) {
    // A page still moving is cut short; the new animation ends with the page exactly in place.
    StopSequence("AnimateNextCourse");
    StopSequence("AnimatePreviousCourse");
    StartSequence(name, AnimatePage(toNext));
}

// Relative to where the page is, so a slide that replaces another goes on from the spot it had
// reached.
void CourseSelectorHandler::MovePage(float dx) {
    if (RectTransform* rect = courseInfoCanvas ? courseInfoCanvas->rectTransform() : nullptr)
        rect->anchoredPosition = rect->anchoredPosition + Vec2{dx, 0.0f};
}

void CourseSelectorHandler::PlacePage() {
    if (GameObject* info = courseInfoCanvas.Get()) UiUtil::RectTransformToFullscreen(*info);
}

// The next course slides in from the right (the previous one from the left): the page leaves
// by one screen width, jumps to the other side, shows the new course and comes back.
Sequence CourseSelectorHandler::AnimatePage(bool toNext) {
    const float width = Screen::CANVAS_WIDTH;
    const float speed = width / PAGE_SECONDS;
    const float sign = toNext ? -1.0f : 1.0f;
    float moved = 0.0f;
    while (moved < width) {
        const float step = Time::DeltaTime() * speed;
        MovePage(sign * step);
        moved += step;
        co_await NextFrame();
    }
    // Steps rarely land exactly on the width, and the overshoot is carried along. Paging to the
    // next course with a width of 1080 and steps of 100, the page has gone to -1100; the jump of
    // 2160 puts it at 1060, so the motion stays even.
    MovePage(-sign * 2.0f * width);
    // The page is about a width to the side here, so its content changes practically out of sight.
    if (CourseInfoController* page = Info()) page->UpdateCourseInfo(currentlySelectedCourse);
    for (;;) {
        const float step = Time::DeltaTime() * speed;
        // Stops before a step that would reach or pass the resting place. In the same example
        // moved ends at 2100 with the page at 60, and PlacePage takes the last 60 away.
        if (!(moved < 2.0f * width - step)) break;
        MovePage(sign * step);
        moved += step;
        co_await NextFrame();
    }
    PlacePage();
}

// --- starting a race and buying a course open ---------------------------------------------------

void CourseSelectorHandler::OnCourseConfirmed() {
    const auto course = CourseHandler::Instance().GetCourseData(currentlySelectedCourse);
    if (!course) return;
    // Courses numbered up to 3 need no ticket; above that at least one must be there. This comes
    // before the lock test, so a locked course can bring up the popup too.
    if (TicketHandler::Instance().GetNumberOfChallengeTickets() <= 0 && course->NumberValue() > 3) {
        OpenOutOfTicketsPopup();
        UnregisterSwipe();
        return;
    }
    // The page hides its race button on a locked course; a course is raced only once it is open.
    if (!IsUnlocked(*CourseStatisticHandler::Instance().GetStatisticsForCourse(currentlySelectedCourse))) return;
    if (AudioHandler* audio = Audio()) audio->PlayConfirmButtonClick();
    SaveHandler::Instance().GetSaveData().lastPlayedChallengeCourse = currentlySelectedCourse;
    CourseHandler::Instance().currentCourse = currentlySelectedCourse;
    SceneSwitcher::Instance().SwitchToCourse(currentlySelectedCourse);
}

void CourseSelectorHandler::OnCourseUnlocked(const std::string& courseName, int diamondCost) {
    const auto course = CourseHandler::Instance().GetCourseData(courseName);
    if (!course) return;
    const auto records = CourseStatisticHandler::Instance().GetStatisticsForCourse(courseName);
    if (IsUnlocked(*records)) return;  // bought already (a second tap)
    DiamondHandler& diamonds = DiamondHandler::Instance();
    if (diamonds.GetNumberOfDiamonds() < diamondCost) {
        PopupSound();
        if (GameObject* popup = MakeUnderCanvas(diamondPopupTemplate))
            if (auto* controller = popup->GetComponent<DiamondPopupController>()) controller->subscriptionService.Subscribe(*this);
        UnregisterSwipe();
        return;
    }
    if (unlockQuestion || !questionPopupTemplate) {
        if (!questionPopupTemplate) BuyCourseOpen(courseName, diamondCost);
        return;
    }
    // The question names the course and the price; the panel's children are the headline, the
    // text and the row of yes and no.
    PopupSound();
    GameObject* popup = MakeUnderCanvas(questionPopupTemplate);
    if (!popup) return;
    UiUtil::RectTransformToFullscreen(*popup);
    unlockQuestion = Handle<GameObject>(popup);
    const Language& language = Language::Instance();
    GameObject* panel = popup->Child(0);
    auto label = [panel](size_t index) -> Text* {
        GameObject* part = panel ? panel->Child(index) : nullptr;
        return part ? part->GetComponent<Text>() : nullptr;
    };
    const std::string courseTitle = course->GetTranslatedCourseName() + " " + course->GetCourseSubIndex();
    if (Text* headline = label(0)) headline->text = language.GetPhrase("UNLOCK_COURSE_QUESTION_HEADLINE");
    if (Text* text = label(1))
        text->text = language.GetPhrase("UNLOCK_COURSE_QUESTION_TEXT", courseTitle, std::to_string(diamondCost));
    GameObject* row = panel ? panel->Child(2) : nullptr;
    Button* yes = row && row->Child(0) ? row->Child(0)->GetComponent<Button>() : nullptr;
    Button* no = row && row->Child(1) ? row->Child(1)->GetComponent<Button>() : nullptr;
    if (yes) yes->onClick.AddListener(*popup, [this, courseName, diamondCost] {
        CloseUnlockQuestion();
        BuyCourseOpen(courseName, diamondCost);
    });
    if (no) no->onClick.AddListener(*popup, [this] {
        BackClick();
        CloseUnlockQuestion();
    });
    UnregisterSwipe();
}

void CourseSelectorHandler::CloseUnlockQuestion() {
    if (GameObject* popup = unlockQuestion.Get()) World::Current().Destroy(popup);
    unlockQuestion = Handle<GameObject>();
    RegisterSwipe();
}

void CourseSelectorHandler::BuyCourseOpen(const std::string& courseName, int diamondCost) {
    const auto course = CourseHandler::Instance().GetCourseData(courseName);
    const auto records = CourseStatisticHandler::Instance().GetStatisticsForCourse(courseName);
    DiamondHandler& diamonds = DiamondHandler::Instance();
    if (!course || IsUnlocked(*records) || diamonds.GetNumberOfDiamonds() < diamondCost) return;
    // The course the button showed and priced: during a page animation the selection may
    // already be the next course.
    PayToUnlockCourse(*records, diamondCost);
    if (CourseInfoController* page = Info()) page->UnlockCourse();
    const auto entry = courseIconInstances.find(courseName);
    if (entry != courseIconInstances.end() && entry->second) FillEntry(*entry->second, *course);
    PopulateStats();
}

// --- popups -----------------------------------------------------------------------------------

GameObject* CourseSelectorHandler::MakeUnderCanvas(const Template& source) {
    if (!source) return nullptr;
    return World::Current().Instantiate(source, canvas.Get());
}

void CourseSelectorHandler::OpenOutOfTicketsPopup() {
    PopupSound();
    GameObject* popup = MakeUnderCanvas(ticketPopupTemplate);
    if (!popup) return;
    const Handle<GameObject> handle(popup);
    if (Button* close = FirstButton(ChildPath(popup, {0, 3, 1})))
        close->onClick.AddListener(*popup, [this, handle] { OnClosePopup(handle.Get()); });
    std::string text;
    const char* actionLabel = OUT_OF_TICKETS_STORE_LABEL;
    void (CourseSelectorHandler::*action)(GameObject*) = nullptr;
    if (RewardedAdHandler::Instance().IsRewardedVideoReady(BLUE_TICKET)) {
        text = Language::Instance().GetPhrase("OUT_OF_TICKETS_AD_REWARD", BlueTicketReward());
        actionLabel = OUT_OF_TICKETS_VIDEO_LABEL;
        action = &CourseSelectorHandler::OnWatchRewardedVideo;
    } else if (DiamondHandler::Instance().GetNumberOfDiamonds() >= DIAMONDS_FOR_TICKETS) {
        text = Phrase("OUT_OF_TICKETS_BUY_TICKETS");
        action = &CourseSelectorHandler::OnBuyMoreTickets;
    } else {
        text = Phrase("OUT_OF_TICKETS_BUY_DIAMONDS");
        action = &CourseSelectorHandler::OnBuyMoreDiamonds;
    }
    if (Text* message = TextOf(ChildPath(popup, {0, 2}))) message->text = text;
    LabelOutOfTicketsAction(popup, actionLabel);
    if (Button* button = FirstButton(ChildPath(popup, {0, 3, 0})))
        button->onClick.AddListener(*popup, [this, handle, action] { (this->*action)(handle.Get()); });
}

void CourseSelectorHandler::OnClosePopup(GameObject* popup) {
    BackClick();
    RegisterSwipe();
    Destroy(popup);
}

void CourseSelectorHandler::OnWatchRewardedVideo(GameObject* popup) {
    CommonClick();
    Destroy(popup);
    RegisterSwipe();
    RewardedAdHandler& ads = RewardedAdHandler::Instance();
    // Subscribed before the ad is shown so that its outcome is not missed, and only once, since a
    // second subscription could bring a second popup.
    if (!listeningToAds) {
        ads.subscriptionService.Subscribe(*this);
        listeningToAds = true;
    }
    ads.ShowRewardedVideo(BLUE_TICKET);
}

void CourseSelectorHandler::OnBuyMoreTickets(GameObject* popup) {
    CommonClick();
    Destroy(popup);
    // Swiping may be on at once: Update polls no swipe while the store is open.
    RegisterSwipe();
    OpenStore(StoreTab::TrophyTicket);
}

void CourseSelectorHandler::OnBuyMoreDiamonds(GameObject* popup) {
    CommonClick();
    Destroy(popup);
    RegisterSwipe();
    OpenStore(StoreTab::Diamond);
}

// The store comes back even without a controller, on whatever tab it has; null means it could not
// be made.
GameObject* CourseSelectorHandler::OpenStore(StoreTab tab) {
    GameObject* store = MakeUnderCanvas(storeTemplate);
    auto* controller = store ? store->GetComponent<StoreCanvasController>() : nullptr;
    if (!controller) return store;
    switch (tab) {
        case StoreTab::TrophyTicket: controller->OpenTrophyTicketTab(); break;
        case StoreTab::GrandPrixTicket: controller->OpenGrandPrixTicketTab(); break;
        case StoreTab::Diamond: controller->OpenDiamondTab(); break;
    }
    return store;
}

// Takes events of two senders: the diamond popup, which needs the swipe back and perhaps the
// store, and the ad service, whose three outcomes each end the listening.
void CourseSelectorHandler::SubscriptionEventHappened(const std::string& eventIdentifier) {
    if (eventIdentifier == SubscriptionService::EVENT_POPUP_CLOSED) {
        RegisterSwipe();
    } else if (eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_DIAMOND) {
        RegisterSwipe();
        OpenStore(StoreTab::Diamond);
    } else if (eventIdentifier == RewardedAdHandler::EVENT_REWARDED_AD) {
        // Only tells the player of the reward; no tickets are added here.
        OpenRewardPopup("blue-ticket", BlueTicketReward(), Phrase("REWARD_VIDEO_AD_TEXT"));
        StopListeningToAds();
    } else if (eventIdentifier == RewardedAdHandler::EVENT_REWARD_FAILED) {
        OpenMessagePopup("AD_ERROR_HEADLINE", "AD_ERROR_TEXT");
        StopListeningToAds();
    } else if (eventIdentifier == RewardedAdHandler::EVENT_REWARD_SKIPPED) {
        OpenMessagePopup("AD_CANCELED_HEADLINE", "AD_CANCELED_TEXT");
        StopListeningToAds();
    }
}

// A listener of its own, because the diamond event comes from the popup as well, and only there
// must the swipe be turned on. Here that would start swiping even on the list page.
void CourseSelectorHandler::StoreRequestListener::SubscriptionEventHappened(const std::string& eventIdentifier) {
    if (eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET)
        owner.OpenStore(StoreTab::TrophyTicket);
    else if (eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET)
        owner.OpenStore(StoreTab::GrandPrixTicket);
    else if (eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_DIAMOND)
        owner.OpenStore(StoreTab::Diamond);
}

// The flag makes this do nothing when not listening, so OnDestroy can call it without a test.
void CourseSelectorHandler::StopListeningToAds() {
    if (!listeningToAds) return;
    listeningToAds = false;
    RewardedAdHandler::Instance().subscriptionService.Unsubscribe(*this);
}

GameObject* CourseSelectorHandler::OpenRewardPopup(const std::string& itemImageUrl, const std::string& itemDescriptionText,
                                                   const std::string& rewardDescriptionText) {
    GameObject* popup = MakeUnderCanvas(popupRewardTemplate);
    // Left before UnregisterSwipe: without a popup there would be no button to turn the swipe on
    // again.
    if (!popup) return nullptr;
    if (auto* controller = popup->GetComponent<PopupRewardController>())
        controller->SetRewardInfo(itemImageUrl, itemDescriptionText, rewardDescriptionText);
    if (Button* ok = FirstButton(popup)) ok->onClick.AddListener(*popup, [this] { RestoreSwipeOnClose(); });
    UnregisterSwipe();
    return popup;
}

GameObject* CourseSelectorHandler::OpenMessagePopup(const std::string& headlineIdentifier, const std::string& messageIdentifier) {
    GameObject* popup = MakeUnderCanvas(popupGeneralMessageTemplate);
    if (!popup) return nullptr;
    if (auto* controller = popup->GetComponent<PopupMessageController>())
        controller->SetHeadlineAndMessage(Phrase(headlineIdentifier), Phrase(messageIdentifier));
    if (Button* ok = FirstButton(popup)) ok->onClick.AddListener(*popup, [this] { RestoreSwipeOnClose(); });
    UnregisterSwipe();
    return popup;
}

// --- the help overlay -------------------------------------------------------------------------

void CourseSelectorHandler::OnInfoButtonPressed() {
    CommonClick();
    DisplayTutorial();
}

void CourseSelectorHandler::DisplayTutorial() {
    if (tutorialCanvasInstance) return;  // one overlay at a time
    GameObject* overlay = MakeUnderCanvas(tutorialCanvasTemplate);
    if (!overlay) return;
    tutorialCanvasInstance = overlay;
    UiUtil::RectTransformToFullscreen(*overlay);
    if (Image* background = overlay->GetComponent<Image>()) {
        background->SetEnabled(true);
        BackKey::Register(*background, [this] { CloseTutorial(); });
    }
    if (GameObject* next = overlay->FindInSubtree("NextButton"))
        if (Button* button = next->GetComponent<Button>())
            button->onClick.AddListener(*overlay, [this] { OnNextTutorialStepPressed(); });
    tutorialStep = 1;
    if (Text* headline = TextOf(overlay->FindInSubtree("Headline"))) headline->text = Phrase("CHALLENGE_BUTTON");
    SetTutorialTexts(("CHALLENGE_TUTORIAL_TEXT_" + std::to_string(tutorialStep)).c_str(), "NEXT_BUTTON");
}

void CourseSelectorHandler::SetTutorialTexts(const char* bodyKey, const char* buttonKey) {
    GameObject* overlay = tutorialCanvasInstance.Get();
    if (!overlay) return;
    if (Text* body = TextOf(overlay->FindInSubtree("Body"))) body->text = Phrase(bodyKey);
    if (GameObject* next = overlay->FindInSubtree("NextButton"))
        if (Text* label = next->GetComponentInChildren<Text>(true)) label->text = Phrase(buttonKey);
}

void CourseSelectorHandler::OnNextTutorialStepPressed() {
    CommonClick();
    switch (tutorialStep) {
        case 1:
            SetTutorialTexts("CHALLENGE_TUTORIAL_TEXT_2", "NEXT_BUTTON");
            tutorialStep = 2;
            break;
        case 2:
            SetTutorialTexts("CHALLENGE_TUTORIAL_TEXT_3", "NEXT_BUTTON");
            tutorialStep = 3;
            break;
        case 3:
            SetTutorialTexts("CHALLENGE_TUTORIAL_TEXT_4", HasKeysPage() ? "NEXT_BUTTON" : "CLOSE_BUTTON");
            tutorialStep = 4;
            break;
        case 4:
            if (!HasKeysPage()) {
                CloseTutorial();
                break;
            }
            SetTutorialTexts("CHALLENGE_TUTORIAL_KEYS", "CLOSE_BUTTON");
            tutorialStep = 5;
            break;
        case 5: CloseTutorial(); break;
        default: break;
    }
}

// A desktop player learns the keys here, once, where the help for new players is.
bool CourseSelectorHandler::HasKeysPage() { return !Input::TouchSupported(); }

void CourseSelectorHandler::CloseTutorial() {
    SaveHandler::Instance().Save();
    Destroy(tutorialCanvasInstance.Get());
    tutorialCanvasInstance = nullptr;
    tutorialStep = 0;
}

// --- swipe registration -----------------------------------------------------------------------

void CourseSelectorHandler::RegisterSwipe() {
    // Returning early spares a swipe under way: only a change from off to on makes swipe forget
    // what it has seen.
    if (swipeRegistered) return;
    swipeRegistered = true;
    swipe.Forget();
}

void CourseSelectorHandler::UnregisterSwipe() { swipeRegistered = false; }

}  // namespace arc
