#include "race/TutorialDirector.h"

#include "platform/Input.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PopupRewardController.h"
#include "presentation/UiUtil.h"
#include "race/ArrowHandler.h"
#include "race/CarBehaviour.h"
#include "race/CarFollower.h"
#include "race/HandSwipeController.h"
#include "race/TutorialSteps.h"
#include "shell/SceneSwitcher.h"

// The tutorial's guided steps and the ends of its runs (crash, finish line, keep practicing,
// the reward); the set-up, input, buttons and quitting are in TutorialDirector.cpp.
namespace arc {

namespace {
std::string Headline(const std::string& stepText) {
    return Language::Instance().GetPhrase("TUTORIAL_HEADLINE", stepText, "");
}
}  // namespace

// --- the guided steps ---

void TutorialDirector::OnNextTutorialStepPressed() {
    Click();
    const int32_t from = tutorialStep;
    if (from == 7 && carState != CarState::Crashed) {
        // Next before the start button: the panel makes way for the drive.
        if (carState == CarState::AwaitingPlayerStart) tutorialCanvas.Show(false);
        return;
    }
    AdvanceFrom(from);
    if (tutorialStep >= 1 && tutorialStep <= GUIDED_STEPS) ShowStepTexts(tutorialStep);
}

void TutorialDirector::AdvanceFrom(int32_t step) {
    switch (step) {
        case 1:
            RaceHud::Show(controls.hud.buttonPanel, true);
            controls.ShowStartStopLabel(false);
            controls.ShowPlayIcon();
            EnableBackButton(false);
            controls.EnableStartStopButton(false);
            controls.EnableLookAroundButton(false);
            break;
        case 2:
            controls.EnableLookAroundButton(true);
            EnableZoomButtons(false);
            break;
        case 3:
            // Looking around must not outlast the step that allows it.
            LeaveLookAround();
            controls.EnableLookAroundButton(false);
            controls.EnableStartStopButton(true);
            break;
        case 4:
            controls.EnableStartStopButton(false);
            EnableBackButton(true);
            break;
        case 5: RaceHud::Show(controls.hud.statusPanel, true); break;
        case 6:
            controls.EnableStartStopButton(true);
            controls.StartStartButtonPulse();
            break;
        case 7:
            carState = CarState::AwaitingPlayerStart;
            tutorialCanvas.Show(true);
            break;
        case 8: break;
        case 9:
            if (CarBehaviour* car = controls.hud.car.Get()) car->SetCarToStartPosition();
            if (CarFollower* follower = controls.hud.carFollower.Get()) {
                follower->shouldFollow = false;
                follower->SetCameraToStartPosition();
            }
            controls.EnableStartStopButton(true);
            controls.StartStartButtonPulse();
            ShowHand(true);
            break;
        case 10:
            controls.StopStartButtonPulse();
            controls.EnableStartStopButton(false);
            ShowHand(false);
            controls.steering.Reset();
            if (ArrowHandler* arrow = controls.hud.arrow.Get()) arrow->TurnValueChanged(0.0f);
            RaceHud::Show(controls.hud.directionArrow, true);
            if (ArrowHandler* arrow = controls.hud.arrow.Get()) arrow->StartPulsingArrow();
            RaceHud::Show(controls.hud.swipeHand, true);
            if (HandSwipeController* hand = controls.hud.hand.Get()) hand->StartSwipeAnimation();
            controls.ShowPlayIcon();
            // The view follows the arrow from where it stands now (the start view).
            controls.TakeArrowReferences();
            break;
        case 11:
            if (ArrowHandler* arrow = controls.hud.arrow.Get()) arrow->StopPulsingArrow();
            RaceHud::Show(controls.hud.directionArrow, false);
            controls.StopHandSwipe();
            controls.steering.Reset();
            if (ArrowHandler* arrow = controls.hud.arrow.Get()) arrow->TurnValueChanged(0.0f);
            controls.StartStartButtonPulse();
            controls.EnableStartStopButton(true);
            break;
        case 12:
            controls.StopStartButtonPulse();
            controls.EnableStartStopButton(false);
            break;
        case 13: break;
        case 14:
            tutorialCanvas.Show(false);
            EnableZoomButtons(true);
            controls.EnableLookAroundButton(true);
            controls.EnableStartStopButton(true);
            controls.ShowPlayIcon();
            tutorialStep = FINAL_RACE_STEP;
            controls.StartStartButtonPulse();
            return;
        default: return;
    }
    tutorialStep = step + 1;
}

void TutorialDirector::ShowStepTexts(int32_t step) {
    tutorialCanvas.SetTexts(Headline("(" + std::to_string(step) + " / " + std::to_string(GUIDED_STEPS) + ")"),
                            Phrase(TutorialStep::TextId(step, Input::TouchSupported())));
    const TutorialStep& shown = TutorialStep::Of(step);
    tutorialCanvas.PlacePanel(shown.place);
    std::vector<GameObject*> controlsNamed;
    for (const std::string& name : shown.pointAt) controlsNamed.push_back(World::Current().Find(name));
    tutorialCanvas.PointAt(controlsNamed, shown.side);
}

void TutorialDirector::ShowEndTexts(const char* textId) {
    tutorialCanvas.SetTexts(Headline(" "), Phrase(textId));
    tutorialCanvas.PlacePanel(TutorialCanvas::Place::Low);
    tutorialCanvas.PointAt({}, TutorialCanvas::PointerSide::Above);
    tutorialCanvas.Show(true);
}

// --- the end of a run ---

void TutorialDirector::OnCrashedIntoObstacle() {
    if (carState == CarState::Crashed || carState == CarState::Finished) return;
    EndRunShort(false);
}

// A crash, or no turn left and the car gone full circle: the final race offers another go at
// once, practice asks whether to keep practicing, and both say what happened.
void TutorialDirector::EndRunShort(bool outOfTurns) {
    controls.HaltCar();
    carState = CarState::Crashed;
    if (!outOfTurns) CrashSound();
    if (tutorialStep == FINAL_RACE_STEP) {
        EnableZoomButtons(false);
        controls.EnableLookAroundButton(false);
        controls.EnableStartStopButton(false);
        tutorialCanvas.BindNext([this] { OnTutorialCrashedNextPressed(); });
        ShowEndTexts(outOfTurns ? "TUTORIAL_TEXT_OUT_OF_TURNS" : "TUTORIAL_TEXT_CRASHED");
        return;
    }
    if (tutorialStep == 7 && !outOfTurns) {
        OnNextTutorialStepPressed();
        return;
    }
    RaceHud::Show(controls.hud.statusPanel, false);
    RaceHud::Show(controls.hud.buttonPanel, false);
    DisplayKeepPracticingPopup(outOfTurns ? "KEEP_PRACTICING_OUT_OF_TURNS" : "KEEP_PRACTICING_HEADLINE");
}

void TutorialDirector::OnCrossedGoalLine() {
    if (carState == CarState::Crashed || carState == CarState::Finished) return;
    controls.HaltCar();
    carState = CarState::Finished;
    RaceHud::Show(controls.hud.statusPanel, false);
    RaceHud::Show(controls.hud.buttonPanel, false);
    if (tutorialStep == FINAL_RACE_STEP) {
        tutorialCanvas.BindNext([this] { OnTutorialFinishedNextPressed(); });
        ShowEndTexts("TUTORIAL_TEXT_FINISHED_1");
    } else {
        DisplayKeepPracticingPopup("KEEP_PRACTICING_HEADLINE");
    }
}

void TutorialDirector::CrashSound() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlaySoundEffect(Resources::GetAudioClip("metal_med_impact_02"), 1.0f);
}

void TutorialDirector::DisplayKeepPracticingPopup(const char* headlineId) {
    keepPracticingPopupInstance = TutorialCanvas::MakeKeepPracticingPopup(
        keepPracticingPopupTemplate, controls.hud.canvas.Get(), Phrase(headlineId),
        [this] { OnKeepPracticingYesPressed(); }, [this] { OnKeepPracticingNoPressed(); });
}

void TutorialDirector::OnKeepPracticingYesPressed() {
    Click();
    if (GameObject* popup = keepPracticingPopupInstance.Get()) World::Current().Destroy(popup);
    keepPracticingPopupInstance = nullptr;
    PrepareForRaceStart();
}

void TutorialDirector::OnKeepPracticingNoPressed() {
    BackClick();
    if (GameObject* popup = keepPracticingPopupInstance.Get()) World::Current().Destroy(popup);
    keepPracticingPopupInstance = nullptr;
    SceneSwitcher::Instance().SwitchToTutorial();
}

// A new run on the same step: the final race again after a crash, or free practice again.
void TutorialDirector::PrepareForRaceStart() {
    RaceHud& hud = controls.hud;
    RaceHud::Show(hud.buttonPanel, true);
    RaceHud::Show(hud.statusPanel, true);
    turnsLeft = TURNS;
    turnsPerformed = 0;
    carState = CarState::AwaitingPlayerStart;
    controls.steering.Reset();
    if (Text* label = hud.Label(hud.turnsLeftText)) label->text = std::to_string(turnsLeft);
    if (CarBehaviour* car = hud.car.Get()) {
        car->turn = 0.0f;
        car->lastTurn = 0.0f;
        car->SetCarToStartPosition();
    }
    if (CarFollower* follower = hud.carFollower.Get()) {
        follower->shouldFollow = false;
        follower->SetCameraToStartPosition();
    }
    // A stop that ended in the crash left the arrow and the hint out.
    RaceHud::Show(hud.directionArrow, false);
    controls.StopHandSwipe();
    EnableZoomButtons(true);
    controls.EnableLookAroundButton(true);
    controls.EnableStartStopButton(true);
    controls.ShowPlayIcon();
    controls.StopStartButtonPulse();
    controls.StartStartButtonPulse();
}

void TutorialDirector::OnTutorialCrashedNextPressed() {
    Click();
    PrepareForRaceStart();
    tutorialCanvas.Show(false);
}

void TutorialDirector::OnTutorialFinishedNextPressed() {
    Click();
    if (tutorialStep == FINISHED_STEP) {
        SceneSwitcher::Instance().SwitchToTutorial();
        return;
    }
    if (tutorialStep != FINAL_RACE_STEP) return;
    tutorialCanvas.SetTexts(Headline(" "), Phrase("TUTORIAL_TEXT_FINISHED_2"));
    tutorialCanvas.SetCaption(Phrase("END_TUTORIAL_BUTTON"));
    tutorialStep = FINISHED_STEP;
    Analytics::Instance().TutorialComplete();
    SaveData& save = SaveHandler::Instance().GetSaveData();
    if (save.hasReceivedTutorialReward) return;
    if (popupRewardTemplate) {
        GameObject* popup = World::Current().Instantiate(popupRewardTemplate, World::Current().Find("Canvas"));
        if (auto* reward = popup->GetComponent<PopupRewardController>())
            reward->SetRewardInfo("diamond-icon", std::to_string(REWARD_DIAMONDS), Phrase("REWARD_TUTORIAL_COMPLETE"));
        UiUtil::RectTransformToFullscreen(*popup);
    }
    save.hasReceivedTutorialReward = true;
    DiamondHandler::Instance().IncreaseDiamonds(REWARD_DIAMONDS);
}

}  // namespace arc
