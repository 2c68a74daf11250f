#pragma once
// The sandbox's rewarded "video": a full-screen animated panel the player watches to the end or
// skips, drawn above every screen on a canvas of its own (templates/RewardedVideo).
//
// While it plays (durationSeconds of real time, so a paused race does not stop it) a car drives
// across the picture, a progress bar fills and a countdown tells the seconds left; the "Skip"
// button ends it as Skipped. At the end the countdown and Skip give way to a thank-you line and
// the close button, which ends it as Finished. Ending destroys the video (the panel sits on the
// template's root, the video's canvas). A video destroyed without ending (its scene was
// unloaded) ends as Failed. The outcome goes to the function given with Open, exactly once.
//
// Parts found by name below the panel: "CountdownText", "ProgressFill" (a filled Image),
// "SkipButton", "CloseButton", "Car", "Ticket"; a missing part is left out of the show.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/services/RewardedAds.h"

namespace arc {

class Image;
class Text;

class RewardedVideoPanel : public Component {
public:
    static constexpr const char* TEMPLATE = "templates/RewardedVideo";
    static constexpr const char* PLAY_SEQUENCE = "PlayVideo";
    using Finished = std::function<void(RewardedAds::ShowResult)>;

    float durationSeconds = 8.0f;

    // Puts a new video on screen (a root of the newest scene) for the placement. False when
    // there is no world or the template has no panel.
    static bool Open(const std::string& placement, Finished finished);

    void SetFinished(Finished f) { finished = std::move(f); }
    bool HasEnded() const { return ended; }
    bool IsPlaying() const { return playing; }
    void OnSkipButtonClicked() { End(RewardedAds::ShowResult::Skipped); }
    void OnCloseButtonClicked() { End(RewardedAds::ShowResult::Finished); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Sequence Play();
    void ShowProgress(double elapsed);
    void ShowEnd();
    // Reports the outcome and destroys the video.
    void End(RewardedAds::ShowResult result);
    void Report(RewardedAds::ShowResult result);
    void SetShown(const char* partName, bool on) const;

    Finished finished;
    Text* countdownText = nullptr;
    Image* progressFill = nullptr;
    GameObject* car = nullptr;
    GameObject* ticket = nullptr;
    bool playing = false;
    bool ended = false;
};

}  // namespace arc
