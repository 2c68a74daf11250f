/*
 * Runs the splash as one sequence that ends by asking for the title scene, while a tap stops that
 * sequence and takes the same exit. Both ways meet in LeaveForTitle, whose flag lets one
 * successful switch through. Undisturbed, the splash takes about 0.1 + 0.5 + 1.5 + 0.5 = 2.6
 * seconds.
 */
#include "shell/LogoHandler.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "presentation/AudioHandler.h"
#include "shell/SceneSwitcher.h"

namespace arc {

void LogoHandler::Awake() {
    GameObject* logo = World::Current().Find("LogoImage");
    logoImage = Handle<Image>(logo ? logo->GetComponent<Image>() : nullptr);
    if (!logoImage) Debug::LogError("LogoHandler: no image named LogoImage");
}

void LogoHandler::Start() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayMenuMusic();
    StartSequence(FADE_SEQUENCE, FadeLogo());
}

void LogoHandler::SetLogoAlpha(float alpha) const {
    // Clamped because the fade steps overshoot: with frames of 0.03 s alpha grows by 0.06 and goes
    // from 0.96 to 1.02.
    if (logoImage) logoImage->color = Color(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f));
}

Sequence LogoHandler::FadeLogo() {
    float alpha = 0.0f;
    SetLogoAlpha(alpha);
    co_await WaitSeconds(START_DELAY);
    while (alpha < 1.0f) {
        alpha += Time::DeltaTime() * FADE_SPEED;
        SetLogoAlpha(alpha);
        co_await NextFrame();
    }
    // The last step may overshoot; the fade out starts from full.
    alpha = 1.0f;
    co_await WaitSeconds(HOLD_TIME);
    while (alpha > 0.0f) {
        alpha -= Time::DeltaTime() * FADE_SPEED;
        SetLogoAlpha(alpha);
        co_await NextFrame();
    }
    LeaveForTitle();
}

void LogoHandler::OnBackgroundPressed() {
    StopSequence(FADE_SEQUENCE);
    LeaveForTitle();
}

// Once: a second tap while the title loads must not load it again.
void LogoHandler::LeaveForTitle() {
    if (leaving) return;
    // A failed switch keeps the flag false, so another tap can try again.
    leaving = SceneSwitcher::Instance().SwitchToTitle();
}

}  // namespace arc
