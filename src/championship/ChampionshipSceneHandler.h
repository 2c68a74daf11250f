#pragma once
// The championship hub (scene "Championship"): every heat starts from here and comes back here.
//
// Before its first frame it shows, for the championship in progress (ChampionshipHandler):
//   the next race   the course picture ("CourseImage"), its name ("CourseText"), the final's laps
//                   ("LapsText"), the championship ("ChampionshipText"), the qualifying position
//                   ("QualificationPositionText", " -" before the first heat) and the next heat on
//                   the race action button ("RaceActionButton"); when the championship is over,
//                   only "ChampionshipFinishedText" and a pulsing green "NewChampionshipButton"
//   the status      the standings position ("StandingsText", "-" in event 1), from event 2 on the
//                   total time of the completed events ("ChampionshipTotalTimeText") and, when an
//                   earlier completed run of this championship exists, the difference to it at the
//                   same event ("ChampionshipDifferenceTimeText": "(-...)" green when not slower,
//                   "(+...)" red)
//   the advice      "AssistantText"
//
// Starting a heat (the race action button, or the race details panel through OpenQualHeatConfirm
// and OpenFinalHeatConfirm) needs as many green tickets in hand as the heat has laps; with fewer,
// the out-of-tickets offer opens instead (a rewarded video, the store's green-ticket tab with 60
// diamonds or more, else its diamond tab). The final may start after one qualifying heat: the
// remaining ones are then skipped (StartFinalHeat). No ticket is used here; the heat uses one at
// its green light.
//
// The other buttons open the race details and championship details panels (full screen under
// "Canvas"), the standings scene, the championship selection, the seven help pages, and go back
// to the main menu. The back key closes the topmost panel or the help, waits while a popup or the
// store is open, and otherwise goes back to the main menu.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "race/RaceOutOfTickets.h"

namespace arc {

class Text;

class ChampionshipSceneHandler : public Component {
public:
    static constexpr int TUTORIAL_PAGES = 7;
    static constexpr const char* GREEN_COLOUR_HEX = "#3ddc5a";
    static constexpr const char* RED_COLOUR_HEX = "#ff5a4e";

    // The hub of the running scene, else null.
    static ChampionshipSceneHandler* Instance();

    Template popupOutOfTicketsTemplate, storeTemplate, tutorialCanvasTemplate, raceDetailsCanvasTemplate,
        championshipDetailsCanvasTemplate, popupGeneralMessageTemplate, popupRewardTemplate;
    Handle<GameObject> tutorialCanvasInstance;
    Handle<GameObject> canvas, courseImage, raceActionButton, leftPanel, rightPanel, nextRaceButtonPanel,
        championshipFinishedText, newChampionshipButton;
    Handle<Text> courseNameText, courseLapsText, championshipNameText, qualPosText, assistantText, standingsText,
        championshipTotalTimeText, championshipDifferenceTimeText;
    int tutorialStep = 0;

    // Buttons.
    void OnBackButtonPressed();
    void OnRaceActionButtonPressed();
    void OnRaceMenuButtonPressed();
    void OnChampionshipDetailsButtonPressed();
    void OnNewChampionshipButtonPressed();
    void OnStandingsButtonPressed();
    void OnInfoButtonPressed();
    void OnNextTutorialStepPressed();

    // The green-ticket check, then the heat (also from the race details panel).
    void OpenQualHeatConfirm();
    void OpenFinalHeatConfirm();
    void StartRace(int ticketCost, bool isQualifyingHeat);
    void OpenOutOfTicketsPopup();
    void DisplayTutorial();

    // The two areas, as they are filled before the first frame.
    void PopulateNextRaceInfo();
    void PopulateStatusInfo();

    RaceOutOfTickets& OutOfTickets() { return outOfTickets; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnBackKey();
    // Forwards the counters' store requests (their plus buttons).
    class StoreRequestListener : public ISubscriptionListener {
    public:
        explicit StoreRequestListener(ChampionshipSceneHandler& owner) : owner(owner) {}
        void SubscriptionEventHappened(const std::string& eventIdentifier) override;

    private:
        ChampionshipSceneHandler& owner;
    };

    GameObject* OpenFullScreen(const Template& source);
    void OpenStore(const char* tab);
    void SetTutorialTexts(const std::string& bodyKey, const char* buttonKey);
    void StartHeatIfTickets(int lapsOfHeat, bool isQualifyingHeat);
    bool Leave(bool switched);

    RaceOutOfTickets outOfTickets{popupOutOfTicketsTemplate,  storeTemplate,
                                  popupRewardTemplate,        popupGeneralMessageTemplate,
                                  RaceOutOfTickets::TicketColour::GreenTicket, RaceOutOfTickets::DIAMONDS_FOR_GREEN_TICKETS};
    StoreRequestListener storeRequests{*this};
    bool leaving = false;
    size_t sceneCanvasChildren = 0;  // the canvas's own children; the ones after them are overlays
};

}  // namespace arc
