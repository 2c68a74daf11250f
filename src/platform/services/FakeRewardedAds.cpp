/*
 * Decides the outcome of each show from the readiness, the hold switch and the queued outcomes, in
 * that order. Whatever path a show takes, its callback ends in Deliver, which queues it for the
 * next pump.
 */
#include "platform/services/FakeRewardedAds.h"

namespace arc {

void FakeRewardedAds::SetReady(const std::string& placement, bool on) {
    if (on) ready.insert(placement);
    else ready.erase(placement);
}

void FakeRewardedAds::Initialize(const std::string& id, bool test) {
    ++initializeCalls;
    gameId = id;
    testMode = test;
}

bool FakeRewardedAds::IsReady(const std::string& placement) const {
    return IsInitialized() && ready.count(placement) > 0;
}

void FakeRewardedAds::Show(const std::string& placement, FinishCallback done) {
    shows.push_back(placement);
    // A show that is not ready is never held and leaves the queued outcomes untouched.
    if (!IsReady(placement)) return Deliver(placement, ShowResult::Failed, std::move(done));
    if (holding) {
        held.emplace_back(placement, std::move(done));
        return;
    }
    ShowResult result = standing;
    if (!next.empty()) {
        result = next.front();
        next.pop_front();
    }
    Deliver(placement, result, std::move(done));
}

bool FakeRewardedAds::Release(ShowResult result) {
    if (held.empty()) return false;
    // Moved out first, because pop_front destroys the pair that holds the callback.
    auto [placement, done] = std::move(held.front());
    held.pop_front();
    Deliver(placement, result, std::move(done));
    return true;
}

void FakeRewardedAds::Deliver(const std::string& placement, ShowResult result, FinishCallback done) {
    replies.Post(1, [placement, result, done = std::move(done)] {
        if (done) done(placement, result);
    });
}

}  // namespace arc
