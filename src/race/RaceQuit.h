#pragma once
// Quitting a race, the same for every director: the back button freezes the game (time scale
// 0: the car, the race timer and every timed sequence stand still) and opens the quit question
// under the canvas; declining resumes exactly where the race was. What a confirmed quit leads
// to is the director's (result panel, course selector, championship hub, tutorial menu).
#include "platform/FieldValue.h"

namespace arc {

class GameObject;

class RaceQuit {
public:
    // Back-button click, game time frozen, the popup made under the canvas (returned; null
    // without a template).
    static GameObject* OpenQuitPopup(const Template& quitRacePopupTemplate, GameObject* canvas);
    // Common click, game time running again.
    static void Decline();
    // Game time running again (the first step of a confirmed quit).
    static void Resume();
    // The starting light of a countdown cut short, if one is shown.
    static void DestroyStartLightPanel();
};

}  // namespace arc
