#pragma once
// The online account, on the settings screen: "OnlineAccountButton" opens "OnlineAccountPanel"
// (both children of this component's object). Offered only while the game plays with the
// online services (OnlineGameServices); with the local ones the button is hidden.
//
// The panel takes the screen: while it is open the settings screen's other parts are hidden (the
// on-screen keyboard excepted, which types into its fields on a phone).
//
//   the name on the leaderboards  "NameField" holds the current name (typed characters limited
//       to what the server takes in a name: letters, the Swedish å ä ö, digits, space, '-', '_';
//       at most 16); "Change name" sends it, "NameStatus" says it is taken or why it was refused
//   "Pair another device"  asks the server for a short code, shown in "PairCode" with the time it
//       stays valid ("PairExpiry", counting down; a new code can be asked for once it ran out)
//   "Use a code from another device"  opens "CodeEntry": "CodeField" (letters and digits, in
//       capitals, the dash optional) and "Join"; joined, this device plays on that account
//   back (button, or the back key) closes the panel.
// A refusal shows the server's reason in the player's language (the server's own words when
// the reason is not one the game knows). Sign-out stays on the title screen.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace arc {

class OnlineGameServices;
class TextField;

class OnlineAccountPanel : public Component {
public:
    static OnlineAccountPanel* Instance();
    bool IsOpen() const;

    void OnOpenClicked();
    void OnCloseClicked();
    void OnChangeNameClicked();
    void OnPairClicked();
    void OnUseCodeClicked();
    void OnJoinClicked();

    TextField* NameField() const;
    TextField* CodeField() const;
    // What a label of the panel shows now ("NameStatus", "PairCode", ...).
    std::string LabelText(const char* name) const;

    // The reason the server gave, as the player reads it.
    static std::string ReasonText(const std::string& serverReason);
    // Letters, digits and separators a display name may hold; the letters and digits of a code.
    static bool NameCharacter(char32_t c);
    static bool CodeCharacter(char32_t c);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static OnlineGameServices* Online();
    void Refresh();
    void SetLabel(const char* name, const std::string& text);
    void SetBusy(bool busy);
    void ShowExpiry();

    Handle<GameObject> openButton;
    Handle<GameObject> panel;
    std::vector<Handle<GameObject>> hiddenWhileOpen;
    bool busy = false;
    bool pairCodeShown = false;
    double pairExpiresAt = 0.0;  // Time::RealtimeSinceStartup
    int shownSecondsLeft = -1;
};

}  // namespace arc
