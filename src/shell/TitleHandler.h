#pragma once
// The title screen ("Title"): the game's logo and start button, the version, the sign-in panels,
// the language picker and, in debug mode, a row of debug buttons.
//
// Objects it finds by name when the scene is made: "Canvas" (the UI root), "MainCanvas" (the
// title itself), "GoogleSignedInPanel" (with the sign-out button), "GoogleSignedOutPanel" (with
// the sign-in button), "LanguageCanvas" (the language picker), "FlagButtonImage" (the flag on the
// language button), "VersionText", and "DebugButtons" (shown only in debug mode, DebugMode).
//
// The first time the title opens in a run, it signs the player in to the game services (unless
// the player signed out or cancelled earlier: the preference USER_ACTIVE_SIGN_OUT is 1), then
// has the save handler load the save file and reconcile it with the cloud (InitLoad), showing
// the loading indicator (loadingIndicatorTemplate, placed over everything under "Canvas"; it
// keeps taps off the buttons, so nothing can start and save before the player's record is read)
// until the save handler is initialized. Then it shows the sign-in panel that matches and starts
// the ticket checks. Reached again later (the main menu's back), it does this at once.
//
// The sign-in reply may arrive after the title is gone: InitLoad still follows it, so the save
// handler always initializes; only the title's own completion (panels, ticket checks) is then
// left out, as the wait belongs to the title.
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class GameObject;

class TitleHandler : public Component {
public:
    static constexpr const char* PREF_USER_ACTIVE_SIGN_OUT = "USER_ACTIVE_SIGN_OUT";
    static constexpr const char* WAIT_SEQUENCE = "WaitForInitialization";

    // The title screen's handler while the title scene is loaded, else null.
    static TitleHandler* Instance();

    Template loadingIndicatorTemplate;

    void OnStartButtonPressed();
    void DoManualSignIn();
    void DoManualSignOut();
    void OnOpenLanguagePicker();
    void OnCloseLanguagePicker();
    // The picker's entries call this after their LanguageClicker stored the choice.
    void OnLanguageChanged();
    // Debug buttons.
    void OnDeleteButtonPressed();
    void OnDebugButtonPressed();
    // The debug race (its own scene), beside the UI gallery.
    void OnDebugRaceButtonPressed();
    void OnDiamondButtonPressed();
    // The championship in progress starts afresh as championship "1" (not saved).
    void OnResetChampPressed();
    // The current championship event is completed with set times (qualifying 25 s, a clean final
    // of 24 s) and drawn computer times, and the next event begins.
    void OnNextChampEventPressed();

    // The loading indicator while it is shown, else null.
    GameObject* LoadingIndicator() const { return loadingIndicator.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartFirstLoad();
    Sequence WaitForInitialization();
    void CompleteStartUp();
    void RefreshLanguageDependentParts();
    void ShowSignInPanel(bool signedIn);
    GameObject* FindObject(const char* name) const;

    Handle<GameObject> canvas;
    Handle<GameObject> mainCanvas;
    Handle<GameObject> googleSignedInPanel;
    Handle<GameObject> googleSignedOutPanel;
    Handle<GameObject> languageCanvas;
    Handle<GameObject> flagButtonImage;
    Handle<GameObject> versionText;
    Handle<GameObject> debugButtons;
    Handle<GameObject> loadingIndicator;
};

}  // namespace arc
