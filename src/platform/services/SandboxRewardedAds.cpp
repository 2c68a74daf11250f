/*
 * Simulates loading and showing rewarded videos by counting pumps per placement. Load starts a
 * countdown, PumpReplies runs it down once the service is initialized, and Show restarts it as the
 * presenter takes over. Each outcome passes through Deliver, which posts the callback for a later
 * pump, while notices go out through Notify.
 */
#include "platform/services/SandboxRewardedAds.h"

#include "platform/Log.h"

namespace arc {

void SandboxRewardedAds::Initialize(const std::string& id, bool test) {
    if (initialized) return;
    initialized = true;
    gameId = id;
    testMode = test;
    if (gameId.empty()) Notify(Notice::Kind::Error, "", "no game id: the sandbox plays its videos anyway");
}

void SandboxRewardedAds::Load(const std::string& placement) {
    // An existing entry is left alone, so repeated calls neither restart a countdown nor discard a
    // ready video.
    if (loading.find(placement) == loading.end()) loading[placement] = options.loadPumps;
}

bool SandboxRewardedAds::IsReady(const std::string& placement) const {
    const auto found = loading.find(placement);
    return initialized && found != loading.end() && found->second <= 0;
}

void SandboxRewardedAds::Show(const std::string& placement, FinishCallback done) {
    if (!initialized) return Fail(placement, "not initialized", std::move(done));
    if (!IsReady(placement)) return Fail(placement, "no video ready", std::move(done));
    if (!presenter) return Fail(placement, "no video player", std::move(done));
    // Used up: the next video starts loading while this one plays.
    loading[placement] = options.loadPumps;
    auto once = std::make_shared<bool>(false);
    std::weak_ptr<bool> service = alive;
    Finished finished = [this, service, once, placement, done](ShowResult result) {
        if (*once || service.expired()) return;
        *once = true;
        Deliver(placement, result, done);
    };
    if (!presenter(placement, finished)) return Fail(placement, "the video could not be shown", std::move(done));
    Notify(Notice::Kind::Started, placement);
}

void SandboxRewardedAds::PumpReplies() {
    if (initialized) {
        // With 90 pumps, the 90th takes the count from 1 to 0 and sends Ready. Entries at 0 are
        // skipped, so a finished load is not announced again.
        for (auto& [placement, pumpsLeft] : loading) {
            if (pumpsLeft > 0 && --pumpsLeft == 0) Notify(Notice::Kind::Ready, placement);
        }
    }
    RewardedAds::PumpReplies();
}

void SandboxRewardedAds::Fail(const std::string& placement, const std::string& why, FinishCallback done) {
    Notify(Notice::Kind::Error, placement, why);
    Deliver(placement, ShowResult::Failed, done);
}

void SandboxRewardedAds::Deliver(const std::string& placement, ShowResult result, const FinishCallback& done) {
    // The captured copies outlive the Show call that supplied them.
    replies.Post(1, [placement, result, done] {
        if (done) done(placement, result);
    });
}

}  // namespace arc
