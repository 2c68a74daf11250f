#pragma once
// The end of a race that shows a result panel: the panel's content slides in from above and the
// race music gives way to the result music.
#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace arc {

class RaceResultPanel {
public:
    static constexpr float SLIDE_START_Y = 1920.0f;
    static constexpr int SLIDE_FRAMES = 20;

    // "ShowResultPanelAlt": the panel's first child starts at anchored position (0, 1920) and
    // comes down 96 a frame for 20 frames, to (0, 0).
    static Sequence ShowResultPanelAlt(Handle<GameObject> resultPanel);
    // The music fades out over 0.2 s; the result music starts 0.3 s later from sample 1338000.
    static void ChangeMusicToResultMusic(const AudioClip* resultMusic);
};

}  // namespace arc
