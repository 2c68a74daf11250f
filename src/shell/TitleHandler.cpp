#include "shell/TitleHandler.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/BackgroundServiceHandler.h"
#include "player/DiamondHandler.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AudioHandler.h"
#include "presentation/AutoTranslator.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"
#include "shell/DebugMode.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
constexpr int DEBUG_DIAMONDS = 100;
// The times the debug button completes a championship event with.
constexpr float DEBUG_QUALIFYING_TIME = 25.0f;
constexpr float DEBUG_FINAL_TIME = 24.0f;

Handle<TitleHandler>& Current() {
    static Handle<TitleHandler> current;
    return current;
}

AudioHandler* Audio() { return AudioHandler::Instance(); }

void SetUserActiveSignOut(int value) {
    PlayerPrefs::SetInt(TitleHandler::PREF_USER_ACTIVE_SIGN_OUT, value);
    // Written at once: the choice must hold for the next start even if this run ends badly.
    PlayerPrefs::Save();
}

// What every sign-in result does, whoever asked: the log lines and the remembered choice.
void NoteSignInResult(bool success, const std::string& errorText) {
    Debug::Log("Sucess: " + errorText);
    if (success) {
        // Clears an earlier refusal, so the next start signs in by itself again.
        SetUserActiveSignOut(0);
    } else if (errorText == GameServices::AUTHENTICATION_CANCELED) {
        Debug::Log("User canceled sign in");
        SetUserActiveSignOut(1);
    } else {
        // The preference stays as it was: a failure the player did not choose must not turn off
        // the automatic sign-in at the next start.
        Debug::Log("Other sign-in error");
    }
}

void SetActive(const Handle<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

TitleHandler* TitleHandler::Instance() { return Current().Get(); }

// A missing object is logged but still returned as null. Awake keeps it as an empty handle, and
// the methods below test their handles, so the title runs on without that part.
GameObject* TitleHandler::FindObject(const char* name) const {
    GameObject* found = World::Current().Find(name);
    if (!found) Debug::LogError(std::string("TitleHandler: no object named ") + name);
    return found;
}

void TitleHandler::Awake() {
    // Must come before Start, whose refresh asks Language for phrases and the flag.
    Language::Instance().LoadLanguage();
    Current() = Handle<TitleHandler>(this);
    canvas = Handle<GameObject>(FindObject("Canvas"));
    mainCanvas = Handle<GameObject>(FindObject("MainCanvas"));
    googleSignedInPanel = Handle<GameObject>(FindObject("GoogleSignedInPanel"));
    googleSignedOutPanel = Handle<GameObject>(FindObject("GoogleSignedOutPanel"));
    languageCanvas = Handle<GameObject>(FindObject("LanguageCanvas"));
    flagButtonImage = Handle<GameObject>(FindObject("FlagButtonImage"));
    versionText = Handle<GameObject>(FindObject("VersionText"));
    debugButtons = Handle<GameObject>(FindObject("DebugButtons"));
    // Neither panel is shown until ShowSignInPanel is told which one is right, so no wrong state
    // appears while the sign-in is still running.
    SetActive(googleSignedInPanel, false);
    SetActive(googleSignedOutPanel, false);
    SetActive(debugButtons, DebugMode::IsOn());
}

void TitleHandler::OnDestroy() {
    // A newer title handler may have registered itself already; its entry must stay.
    if (Current().Get() == this) Current() = nullptr;
}

void TitleHandler::Start() {
    if (AudioHandler* audio = Audio()) audio->PlayMenuMusic();
    RewardedAdHandler::Instance();  // starts the ad service early
    if (SaveHandler::Instance().IsInitialized()) CompleteStartUp();
    else StartFirstLoad();
    if (languageCanvas) {
        UiUtil::RectTransformToFullscreen(*languageCanvas);
        languageCanvas->SetActive(false);
    }
    RefreshLanguageDependentParts();
}

void TitleHandler::StartFirstLoad() {
    if (canvas && loadingIndicatorTemplate) {
        GameObject* indicator = World::Current().Instantiate(loadingIndicatorTemplate, canvas.Get());
        UiUtil::RectTransformToFullscreen(*indicator);
        loadingIndicator = Handle<GameObject>(indicator);
    }
    GameServices& services = GameServices::Instance();
    GameServicesConfig config;
    config.savedGames = true;
    config.debugLog = true;
    services.Configure(config);
    // The services are set up even if the sign-in is skipped below, because DoManualSignIn uses
    // them later without any set-up of its own.
    services.Activate();
    // Started ahead of both routes to InitLoad, so one wait covers them. It tests a state and not
    // an event, so a load that finishes at once is not missed.
    StartSequence(WAIT_SEQUENCE, WaitForInitialization());
    if (PlayerPrefs::GetInt(PREF_USER_ACTIVE_SIGN_OUT, 0) == 1) {
        // With no sign-in there is no reply to wait for, so the load is started here and not from
        // the callback.
        SaveHandler::Instance().InitLoad();
        return;
    }
    // Nothing of the title in the callback: the load must follow even when the title is gone.
    services.SignIn([](bool success, const std::string& errorText) {
        NoteSignInResult(success, errorText);
        SaveHandler::Instance().InitLoad();
    });
}

Sequence TitleHandler::WaitForInitialization() {
    co_await WaitUntil([] { return SaveHandler::Instance().IsInitialized(); });
    CompleteStartUp();
}

// Serves the first load and later visits alike; on a later visit there is no indicator and the
// first two steps have no effect.
void TitleHandler::CompleteStartUp() {
    if (loadingIndicator) World::Current().Destroy(loadingIndicator.Get());
    loadingIndicator = nullptr;
    // Asks the services for the state instead of relying on a sign-in result, since this point is
    // also reached after a sign-in that failed or was skipped.
    ShowSignInPanel(GameServices::Instance().IsSignedIn());
    if (BackgroundServiceHandler* background = BackgroundServiceHandler::Instance())
        background->StartBackgroundServices();
    else
        Debug::LogError("TitleHandler: no BackgroundServiceHandler to start the ticket checks");
}

void TitleHandler::ShowSignInPanel(bool signedIn) {
    SetActive(googleSignedInPanel, signedIn);
    SetActive(googleSignedOutPanel, !signedIn);
}

// The version label needs a value filled into its phrase and the flag is a picture, so both are
// set here; translated labels are left to AutoTranslator.
void TitleHandler::RefreshLanguageDependentParts() {
    const Language& language = Language::Instance();
    if (Text* label = versionText ? versionText->GetComponent<Text>() : nullptr)
        label->text = language.GetPhrase("VERSION_TEXT", Device::Version());
    if (Image* flag = flagButtonImage ? flagButtonImage->GetComponent<Image>() : nullptr)
        flag->sprite = Resources::GetSprite(language.GetFlagImageUrl());
    AutoTranslator::ForceUpdateAll();
}

void TitleHandler::OnStartButtonPressed() {
    if (AudioHandler* audio = Audio()) audio->PlayConfirmButtonClick();
    SceneSwitcher::Instance().SwitchToMainMenu();
}

void TitleHandler::DoManualSignIn() {
    // The reply may come after the player has left the title, when a bare this would dangle. The
    // handle is tested before the panels are touched, while the result is noted either way. Unlike
    // the first sign-in, this one starts no load.
    Handle<TitleHandler> self(this);
    GameServices::Instance().SignIn([self](bool success, const std::string& errorText) {
        NoteSignInResult(success, errorText);
        if (self) self->ShowSignInPanel(success);
    });
}

void TitleHandler::DoManualSignOut() {
    GameServices& services = GameServices::Instance();
    services.SignOut();
    ShowSignInPanel(false);
    // Keeps the next start from signing the player straight back in; a later successful sign-in
    // sets it to 0 again.
    SetUserActiveSignOut(1);
    Debug::Log(std::string("Is auth: ") + (services.IsSignedIn() ? "True" : "False"));
}

void TitleHandler::OnOpenLanguagePicker() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
    SetActive(mainCanvas, false);
    SetActive(languageCanvas, true);
}

void TitleHandler::OnCloseLanguagePicker() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
    SetActive(languageCanvas, false);
    SetActive(mainCanvas, true);
    // The language picked while the canvas was open reaches storage here at the latest.
    PlayerPrefs::Save();
    RefreshLanguageDependentParts();
}

void TitleHandler::OnLanguageChanged() {
    // Has to come first: the refresh reads from Language and would otherwise show the previous
    // one.
    Language::Instance().LoadLanguage();
    RefreshLanguageDependentParts();
}

// Concerns the local file, whereas the settings screen's delete also replaces the cloud copy.
void TitleHandler::OnDeleteButtonPressed() { SaveHandler::Instance().DeleteLocalFile(); }

void TitleHandler::OnDebugButtonPressed() { SceneSwitcher::Instance().SwitchToDebug(); }

void TitleHandler::OnDebugRaceButtonPressed() { SceneSwitcher::Instance().SwitchToDebugRace(); }

void TitleHandler::OnDiamondButtonPressed() { DiamondHandler::Instance().IncreaseDiamonds(DEBUG_DIAMONDS); }

void TitleHandler::OnResetChampPressed() {
    auto& statuses = SaveHandler::Instance().GetSaveData().championshipStatus;
    statuses.clear();
    statuses.push_back(std::make_shared<ChampionshipStatus>());
}

void TitleHandler::OnNextChampEventPressed() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const auto championship = handler.GetCurrentChampionshipData();
    const auto event = handler.GetCurrentEvent();
    if (!championship || !event) return;
    event->RegisterQualHeat1Result(DEBUG_QUALIFYING_TIME);
    event->RegisterFinalHeatResult(DEBUG_FINAL_TIME, true, false);
    event->GenerateDriverQualifyingResults(*championship);
    event->GenerateDriverFinalResults(*championship);
    handler.GetCurrentStatus().StartNextEvent(*championship);
}

}  // namespace arc
