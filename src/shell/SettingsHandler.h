#pragma once
// The settings screen ("Settings"): sound on or off, the music and sound-effect volumes, the
// language, deleting all data, and the way back to the main menu.
//
// Reachable as Instance() while the scene is loaded. When created it finds "Canvas", the frames
// "SoundOnFrame" and "SoundOffFrame" that mark the chosen sound button, and the sliders
// "MusicVolumeSlider" and "EffectsVolumeSlider" (each with a ResetSlider).
//
// Sound: the stored preference "SOUND" (1 on, the default; 0 off) picks the frame before the first
// frame. On unmutes every channel and then clicks (so the click is heard); off mutes without a
// click. Either writes the preference to storage at once: it is not part of the save record and
// outlives a data reset.
//
// Volumes: the sliders run from 0 to 1 and start at AudioHandler's levels. Moving one sets the
// level at once (AudioHandler::SetMusicVolume / SetEffectsVolume) and keeps it as a whole percent
// in "MUSIC_VOLUME" / "EFFECTS_VOLUME", written to storage when the screen closes. "Default"
// (OnResetVolumesClicked) puts both sliders back at full volume through their ResetSlider.
//
// Language: the two flags are LanguageClickers; every translated label follows at once.
//
// Delete all data: a question popup (deleteDataPopupTemplate; its panel is the first child, the
// two labels its children 0 and 1, the yes and no buttons children 0 and 1 of its child 2) with
// "DELETE_DATA_TEXT" and "DELETE_DATA_WARNING_TEXT". Yes: the confirm click, the ticket checks
// stop, and the save record is replaced by a new one, locally and in the cloud
// (SaveHandler::DeleteFileAndSync); the popup closes and the screen stays. No: the common click,
// and the popup closes with nothing changed. The back key answers an open popup no.
//
// Back (button, or the back key): the back click and the main menu.
#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class Slider;

class SettingsHandler : public Component {
public:
    static constexpr float DEFAULT_VOLUME = 1.0f;
    static constexpr const char* DELETE_DATA_POPUP_NAME = "DeleteDataPopup";

    Template deleteDataPopupTemplate;

    static SettingsHandler* Instance();

    void OnSoundOnClicked();
    void OnSoundOffClicked();
    void OnResetVolumesClicked();
    void OnDeleteDataClicked();
    void OnDeleteDataYes();
    void OnDeleteDataNo();
    void OnBackButtonClicked();

    // The open delete-data question; null when none is open.
    GameObject* OpenPopup() const { return openPopup.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSoundFrames(bool soundOn);
    void StoreSound(bool soundOn);
    void WireVolumeSlider(Slider* slider, bool music);
    void OnVolumeChanged(bool music, float level);
    void ClosePopup();

    Handle<GameObject> canvas;
    Handle<GameObject> soundOnFrame;
    Handle<GameObject> soundOffFrame;
    Handle<GameObject> musicVolumeSlider;
    Handle<GameObject> effectsVolumeSlider;
    Handle<GameObject> openPopup;
    bool volumesChanged = false;
};

}  // namespace arc
