#pragma once
// The rewarded videos of a machine without an ad network: a stand-in that "loads" a video in a
// few frames and plays it in the game itself.
//
// Loading: a placement asked for with Load becomes ready `loadPumps` pumps later (about a
// second and a half at 60 frames a second) and a Ready notice follows. Loads wait until the
// service is initialized; a shown video is used up and the next one loads at once.
//
// Showing: the video is whatever the installed presenter puts on screen (the game installs one
// that plays its own full-screen "video"). The presenter gets the placement and a `finished`
// function to call exactly once with the outcome, when the player has watched to the end and
// closed the video (Finished) or skipped it (Skipped); later calls are ignored. Show fails, with
// an Error notice and a Failed outcome, when the service is not initialized, the placement is
// not ready, no presenter is installed, or the presenter cannot show anything (returns false).
#include <map>
#include <memory>
#include <string>

#include "platform/services/RewardedAds.h"

namespace arc {

class SandboxRewardedAds : public RewardedAds {
public:
    struct Options {
        int loadPumps = 90;
    };
    using Finished = std::function<void(ShowResult)>;
    // Puts the placement's video on screen; false when it cannot.
    using Presenter = std::function<bool(const std::string& placement, Finished finished)>;

    SandboxRewardedAds() : SandboxRewardedAds(Options()) {}
    explicit SandboxRewardedAds(Options options) : options(options) {}

    void SetPresenter(Presenter p) { presenter = std::move(p); }
    const std::string& GameId() const { return gameId; }
    bool TestMode() const { return testMode; }

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized; }
    void Load(const std::string& placement) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, FinishCallback done) override;
    void PumpReplies() override;

private:
    void Fail(const std::string& placement, const std::string& why, FinishCallback done);
    void Deliver(const std::string& placement, ShowResult result, const FinishCallback& done);

    Options options;
    Presenter presenter;
    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    // Pumps left until each asked-for placement is ready (0: ready).
    std::map<std::string, int> loading;
    // Lets a video that outlives the service see that it is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace arc
