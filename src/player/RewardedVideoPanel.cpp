/*
 * Plays a timed animation in place of an ad and reports one outcome. Open instantiates the
 * template and stores the callback; Start launches the Play sequence, which redraws each frame
 * until the time is up and then shows the close button. The buttons go through End and an outside
 * destruction through OnDestroy; both use Report, and the ended flag keeps the second path quiet
 * after the first.
 */
#include "player/RewardedVideoPanel.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"

namespace arc {

namespace {
constexpr double CAR_LAP_SECONDS = 2.5;  // one drive across the picture
constexpr float CAR_TRAVEL = 760.0f;     // canvas units from the left edge to the right
}  // namespace

bool RewardedVideoPanel::Open(const std::string& placement, Finished finished) {
    if (!World::Exists()) return false;
    World& world = World::Current();
    GameObject* video = world.Instantiate(world.Library().LoadTemplate(TEMPLATE), nullptr);
    auto* panel = video ? video->GetComponent<RewardedVideoPanel>() : nullptr;
    if (!panel) {
        // Without a panel nothing could ever close this object, so it is removed. The callback is
        // not called when Open returns false.
        if (video) world.Destroy(video);
        return false;
    }
    video->SetName("RewardedVideo " + placement);
    panel->SetFinished(std::move(finished));
    return true;
}

void RewardedVideoPanel::Awake() {
    GameObject& root = gameObject();
    if (GameObject* o = root.FindInSubtree("CountdownText")) countdownText = o->GetComponent<Text>();
    if (GameObject* o = root.FindInSubtree("ProgressFill")) progressFill = o->GetComponent<Image>();
    car = root.FindInSubtree("Car");
    ticket = root.FindInSubtree("Ticket");
    SetShown("CloseButton", false);
    SetShown("EndText", false);
}

void RewardedVideoPanel::Start() { StartSequence(PLAY_SEQUENCE, Play()); }

void RewardedVideoPanel::OnDestroy() {
    // End has already reported by the time it destroys the object, so this keeps Failed from
    // following a real outcome.
    if (ended) return;
    Debug::Log("Rewarded video closed before it ended");
    Report(RewardedAds::ShowResult::Failed);
}

Sequence RewardedVideoPanel::Play() {
    playing = true;
    const double startedAt = Time::RealNow().value;
    // Elapsed time is measured from the start rather than summed per frame, so uneven frames add
    // no drift.
    for (double elapsed = 0.0; elapsed < durationSeconds; elapsed = Time::RealNow().value - startedAt) {
        ShowProgress(elapsed);
        co_await NextFrame();
    }
    playing = false;
    // The loop stops without drawing the final moment; this draws the full bar.
    ShowProgress(durationSeconds);
    ShowEnd();
}

void RewardedVideoPanel::ShowProgress(double elapsed) {
    const double left = std::max(0.0, static_cast<double>(durationSeconds) - elapsed);
    // A duration of zero would divide by zero, so the bar is simply full.
    if (progressFill) progressFill->fillAmount = durationSeconds > 0.0f ? static_cast<float>(elapsed / durationSeconds) : 1.0f;
    if (countdownText)
        countdownText->text = Language::Instance().GetPhrase("AD_VIDEO_COUNTDOWN", std::to_string(static_cast<int>(std::ceil(left))));
    if (car && car->rectTransform()) {
        // Position within the current lap, from 0 to just under 1. At 3.0 seconds it is 0.5 / 2.5
        // = 0.2, which puts the car at 0.2 * 760 - 380 = -228.
        const double lap = std::fmod(elapsed, CAR_LAP_SECONDS) / CAR_LAP_SECONDS;
        car->rectTransform()->anchoredPosition.x = static_cast<float>(lap) * CAR_TRAVEL - CAR_TRAVEL / 2.0f;
    }
    if (ticket) {
        // Swings between 0.92 and 1.08, about once every 1.26 seconds.
        const float pulse = 1.0f + 0.08f * static_cast<float>(std::sin(elapsed * 5.0));
        ticket->transform().SetLocalScale({pulse, pulse, 1.0f});
    }
}

void RewardedVideoPanel::ShowEnd() {
    SetShown("SkipButton", false);
    SetShown("CountdownText", false);
    SetShown("EndText", true);
    SetShown("CloseButton", true);
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayRewardJingle();
}

void RewardedVideoPanel::End(RewardedAds::ShowResult result) {
    if (ended) return;
    Report(result);
    World::Current().Destroy(&gameObject());
}

void RewardedVideoPanel::Report(RewardedAds::ShowResult result) {
    // Set before the callback runs, so a click or destruction that it causes cannot report again.
    // The callback is moved to a local first, leaving the member empty during the call.
    ended = true;
    playing = false;
    Finished report = std::move(finished);
    finished = nullptr;
    if (report) report(result);
}

void RewardedVideoPanel::SetShown(const char* partName, bool on) const {
    if (GameObject* part = gameObject().FindInSubtree(partName)) part->SetActive(on);
}

}  // namespace arc
