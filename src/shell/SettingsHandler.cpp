#include "shell/SettingsHandler.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/BackgroundServiceHandler.h"
#include "player/SaveHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"
#include "shell/ResetSlider.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
Handle<SettingsHandler>& InstanceSlot() {
    static Handle<SettingsHandler> instance;
    return instance;
}

Handle<GameObject> Named(const char* name) { return Handle<GameObject>(World::Current().Find(name)); }

Slider* SliderOf(const Handle<GameObject>& object) { return object ? object->GetComponent<Slider>() : nullptr; }

// A null popup or panel gives null, and both SetPhrase and PopupButton accept that, so their
// callers need no checks of their own.
GameObject* PanelPart(GameObject* popup, size_t index) {
    GameObject* panel = popup ? popup->Child(0) : nullptr;
    return panel ? panel->Child(index) : nullptr;
}

void SetPhrase(GameObject* label, const char* phraseId) {
    if (Text* text = label ? label->GetComponent<Text>() : nullptr) text->text = Language::Instance().GetPhrase(phraseId);
}

Button* PopupButton(GameObject* popup, size_t index) {
    GameObject* row = PanelPart(popup, 2);
    GameObject* button = row ? row->Child(index) : nullptr;
    return button ? button->GetComponent<Button>() : nullptr;
}

// Rounds to the nearest percent: 0.456 becomes 46, where a plain cast would cut it to 45.
int PercentOf(float level) { return static_cast<int>(std::lround(level * 100.0f)); }
}  // namespace

SettingsHandler* SettingsHandler::Instance() { return InstanceSlot().Get(); }

// Start depends on these handles. A frame or slider that is not found leaves an empty handle,
// which is tested before each use.
void SettingsHandler::Awake() {
    InstanceSlot() = Handle<SettingsHandler>(this);
    canvas = Named("Canvas");
    soundOnFrame = Named("SoundOnFrame");
    soundOffFrame = Named("SoundOffFrame");
    musicVolumeSlider = Named("MusicVolumeSlider");
    effectsVolumeSlider = Named("EffectsVolumeSlider");
}

void SettingsHandler::Start() {
    ShowSoundFrames(AudioHandler::IsSoundOn());
    WireVolumeSlider(SliderOf(musicVolumeSlider), true);
    WireVolumeSlider(SliderOf(effectsVolumeSlider), false);
}

void SettingsHandler::WireVolumeSlider(Slider* slider, bool music) {
    if (!slider) return;
    const AudioHandler* audio = AudioHandler::Instance();
    const char* key = music ? AudioHandler::PREF_MUSIC_VOLUME : AudioHandler::PREF_EFFECTS_VOLUME;
    // Without a sound player (tests, a failed start) the stored level is still the one to show.
    const float level = audio ? (music ? audio->MusicVolume() : audio->EffectsVolume())
                              : AudioHandler::LevelOfPercent(PlayerPrefs::GetInt(key, AudioHandler::DEFAULT_VOLUME_PERCENT));
    // The level is put in before the listener is attached and without raising the event, so that
    // opening the screen does not count as a change and set volumesChanged.
    slider->SetValueWithoutNotify(level);
    // The lambda keeps a bare this, so it must not be called once this component is gone.
    slider->onValueChanged.AddListener(gameObject(), [this, music](float value) { OnVolumeChanged(music, value); });
}

void SettingsHandler::OnVolumeChanged(bool music, float level) {
    if (AudioHandler* audio = AudioHandler::Instance()) {
        if (music)
            audio->SetMusicVolume(level);
        else
            audio->SetEffectsVolume(level);
    }
    PlayerPrefs::SetInt(music ? AudioHandler::PREF_MUSIC_VOLUME : AudioHandler::PREF_EFFECTS_VOLUME, PercentOf(level));
    volumesChanged = true;
}

void SettingsHandler::OnDestroy() {
    // Dragging a slider changes the level many times a second: storage is written once, here.
    if (volumesChanged && !PlayerPrefs::Save()) Debug::LogError("Settings: could not write the preferences");
    // Clears the slot only while it still names this handler; otherwise a newer one whose Awake
    // has already run would lose its registration.
    if (Instance() == this) InstanceSlot() = Handle<SettingsHandler>();
}

// ---------------------------------------------------------------- sound

void SettingsHandler::ShowSoundFrames(bool soundOn) {
    if (soundOnFrame) soundOnFrame->SetActive(soundOn);
    if (soundOffFrame) soundOffFrame->SetActive(!soundOn);
}

void SettingsHandler::StoreSound(bool soundOn) {
    ShowSoundFrames(soundOn);
    PlayerPrefs::SetInt(AudioHandler::PREF_SOUND, soundOn ? 1 : 0);
    // The frames and the preference value are already changed at this point, so a failed write is
    // logged but the new choice still holds for this run.
    if (!PlayerPrefs::Save()) Debug::LogError("Settings: could not write the preferences");
}

void SettingsHandler::OnSoundOnClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) {
        audio->Unmute();
        audio->PlayCommonButtonClick();
    }
    StoreSound(true);
}

void SettingsHandler::OnSoundOffClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->Mute();
    StoreSound(false);
}

// Sets no level and stores nothing itself: OnVolumeChanged is the one place here that does, and it
// runs when a slider reports a new value.
void SettingsHandler::OnResetVolumesClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    for (const Handle<GameObject>& slider : {musicVolumeSlider, effectsVolumeSlider})
        if (auto* reset = slider ? slider->GetComponent<ResetSlider>() : nullptr) reset->Reset(DEFAULT_VOLUME);
}

// ---------------------------------------------------------------- delete all data

void SettingsHandler::OnDeleteDataClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    if (openPopup) return;
    if (!deleteDataPopupTemplate) {
        Debug::LogError("SettingsHandler: no delete-data popup template");
        return;
    }
    GameObject* popup = World::Current().Instantiate(deleteDataPopupTemplate, canvas.Get());
    popup->SetName(DELETE_DATA_POPUP_NAME);
    UiUtil::RectTransformToFullscreen(*popup);
    SetPhrase(PanelPart(popup, 0), "DELETE_DATA_TEXT");
    SetPhrase(PanelPart(popup, 1), "DELETE_DATA_WARNING_TEXT");
    UiUtil::MarkYesAsDestructive(*popup);  // deleting everything cannot be undone
    if (Button* yes = PopupButton(popup, 0)) yes->onClick.AddListener(*popup, [this] { OnDeleteDataYes(); });
    if (Button* no = PopupButton(popup, 1)) no->onClick.AddListener(*popup, [this] { OnDeleteDataNo(); });
    openPopup = Handle<GameObject>(popup);
}

void SettingsHandler::OnDeleteDataYes() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayConfirmButtonClick();
    // The ticket checks are told to stop before the record is replaced, so keep this order.
    if (BackgroundServiceHandler* services = BackgroundServiceHandler::Instance()) services->StopBackgroundServices();
    SaveHandler::Instance().DeleteFileAndSync();
    ClosePopup();
}

void SettingsHandler::OnDeleteDataNo() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    ClosePopup();
}

// The handle is cleared right away because Update and OnDeleteDataClicked read it; they must not
// depend on when the destroyed popup really disappears. With no popup open, nothing is destroyed.
void SettingsHandler::ClosePopup() {
    if (GameObject* popup = openPopup.Get()) World::Current().Destroy(popup);
    openPopup = Handle<GameObject>();
}

void SettingsHandler::OnBackButtonClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    // The load happens at the end of the frame, so this handler still exists when the call
    // returns.
    SceneSwitcher::Instance().SwitchToMainMenu();
}

}  // namespace arc
