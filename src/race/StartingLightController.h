#pragma once
// The three-lamp starting light of the race countdown, on the panel made from the director's
// starting-light template (templates/race/StartingLight, named "StartLightPanel(Clone)").
//
// The panel's own Image is its housing; its children 0, 1 and 2 are the lamps, each an Image.
// The director switches the lamps and plays the beeps in its countdown; at the green light it
// starts the fade-away and destroys the panel half a second later:
//
//   light->TurnOnLight(0, Color(1, 0, 0, 1));
//   light->PlayRedBeep();
//   ...
//   light->StartFadeAway();
//
// The beeps go through the AudioHandler (nothing is heard when there is none). The fade-away runs
// on game time: five steps, at 0.25, 0.30, 0.35, 0.40 and 0.45 s after it starts, each turning the
// housing black with 0.06 less opacity and every lamp green with 0.1 less.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace arc {

class Image;

class StartingLightController : public Component {
public:
    static constexpr float BEEP_PITCH = 0.56f;
    static constexpr int LAMP_COUNT = 3;

    const AudioClip* redBeep = nullptr;
    const AudioClip* greenBeep = nullptr;

    // Shows lamp 0, 1 or 2 in that colour. Other indices only log an error.
    void TurnOnLight(int lightIndex, Color color);
    void TurnOffLight(int lightIndex);
    void PlayRedBeep();
    void PlayGreenBeep();
    void StartFadeAway();

private:
    Image* Lamp(int lightIndex) const;
    void FadeStep();
    Sequence FadeAway();
};

}  // namespace arc
