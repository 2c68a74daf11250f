#pragma once
// The championship selection (scene "ChampionshipSelection"): one entry per championship under
// "Content", child k for championship id k + 1.
//
// Championship "1" is always open; any other opens once the one numbered before it has been won
// (ChampionshipHandler::HasWonChampionship); an open entry has its padlock (the first child of
// its first child) hidden before the first frame. Pressing an entry (OnChampionshipButtonPressed):
//   - a locked one: the message popup says so;
//   - while the championship in progress is not finished (even when it is the one pressed): the
//     confirmation popup asks; yes archives it (not completed) and starts the pressed one at its
//     first event, no only closes the question;
//   - otherwise the pressed one starts at once.
// Starting one returns to the scene the selection was opened from (SceneSwitcher; the hub when
// the game started on the selection), as the back button and the back key do without any change.
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class ChampionshipSelectionHandler : public Component {
public:
    static ChampionshipSelectionHandler* Instance();

    Template messagePopupTemplate;
    Template confirmPopupTemplate;
    Handle<GameObject> confirmPopupInstance;
    Handle<GameObject> scrollContent;
    Handle<GameObject> canvas;
    std::string championshipIdPressed = "1";

    // True when the championship with this id may be started: "1", or the one before it won.
    static bool IsUnlocked(const std::string& championshipId);

    void OnChampionshipButtonPressed(const std::string& championshipId);
    // The back button passes no id; the id form is the entries' (it is ignored).
    void OnBackButtonPressed();
    void OnBackButtonPressed(const std::string& championshipId);
    void OnAbortOngoingChampionshipYes();
    void OnAbortOngoingChampionshipNo();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RemoveUnlockedPadlocks();
    void FillEntries();
    GameObject* OpenMessagePopup(const std::string& headline, const std::string& message);
    GameObject* OpenConfirmPopup(const std::string& headline, const std::string& message);
    void StartPressedChampionship();
    bool LeaveSelection();

    bool leaving = false;
};

}  // namespace arc
