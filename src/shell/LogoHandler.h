#pragma once
// The first screen of the app ("Splash"): the game's logo fades in, stays a moment, fades out,
// and the title screen follows. A tap anywhere (a full-screen button bound to
// OnBackgroundPressed) goes to the title at once.
//
// The scene provides the image "LogoImage". The menu music starts with the splash, and the fade
// is a timed sequence in game time: 0.1 s of nothing, in at FADE_SPEED alpha a second, HOLD_TIME
// seconds of logo, out at the same speed.
#include "platform/Component.h"

namespace arc {

class Image;

class LogoHandler : public Component {
public:
    // The scene of the splash, the first one of the app.
    static constexpr const char* SCENE = "Splash";
    static constexpr float FADE_SPEED = 2.0f;
    static constexpr float START_DELAY = 0.1f;
    static constexpr float HOLD_TIME = 1.5f;
    static constexpr const char* FADE_SEQUENCE = "FadeLogo";

    void OnBackgroundPressed();

protected:
    void Awake() override;
    void Start() override;

private:
    Sequence FadeLogo();
    void SetLogoAlpha(float alpha) const;
    void LeaveForTitle();

    Handle<Image> logoImage;
    bool leaving = false;
};

}  // namespace arc
