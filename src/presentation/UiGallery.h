#pragma once
// The effects and popups of the layout test screen, wired as a real screen would wire them.
//
// Before its first frame it starts the pulses of the objects "FadeIcon" (image), "FadeLabel"
// (label) and "PulseButton" (size, as set in the scene), disables "DisabledButton" through its
// ButtonHelper and starts the menu music. Its operations are the bindings of the gallery's
// buttons. Popups go under the object "Canvas", as on every screen.
#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/Resources.h"

namespace arc {

class UiGallery : public Component {
public:
    Template messagePopupTemplate;
    Template rewardPopupTemplate;
    const AudioClip* raceMusic = nullptr;
    const AudioClip* resultMusic = nullptr;
    const AudioClip* beepSound = nullptr;

    // The message popup with the welcome texts, with the popup sound.
    void OnMessageButtonPressed();
    // The reward popup with 50 diamonds (it plays its jingle itself).
    void OnRewardButtonPressed();
    // Menu music, race music, result music, silence, and round again, with the fades and start
    // samples the game uses.
    void OnMusicButtonPressed();
    // Switches "DisabledButton" between its enabled and disabled looks.
    void OnToggleButtonPressed();
    // The red start-light beep at its race pitch (the second effect channel).
    void OnBeepButtonPressed();
    // Stops or restarts the pulse of "PulseButton".
    void OnPulseButtonPressed();

protected:
    void Start() override;

private:
    GameObject* Popup(const Template& popupTemplate) const;
    template <class T>
    T* Find(const char* objectName) const;

    int musicStep = 0;
    bool pulsing = true;
};

}  // namespace arc
