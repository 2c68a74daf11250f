/*
 * Holds the active rewarded-ad service in one shared slot, with a sandbox made on first demand,
 * and passes its queued outcomes and notices on once per engine pass.
 */
#include "platform/services/RewardedAds.h"

#include "platform/Engine.h"
#include "platform/services/SandboxRewardedAds.h"

namespace arc {

namespace {
std::shared_ptr<RewardedAds>& Slot() {
    static std::shared_ptr<RewardedAds> ads;
    return ads;
}
}  // namespace

// Creates the default only when the slot is empty, including after SetInstance(nullptr); the
// reference is good only while that service stays alive.
RewardedAds& RewardedAds::Instance() {
    std::shared_ptr<RewardedAds>& slot = Slot();
    if (!slot) slot = std::make_shared<SandboxRewardedAds>();
    return *slot;
}

void RewardedAds::SetInstance(std::shared_ptr<RewardedAds> ads) { Slot() = std::move(ads); }

std::shared_ptr<RewardedAds> RewardedAds::Existing() { return Slot(); }

const char* RewardedAds::ResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "unknown";
}

void RewardedAds::Notify(Notice::Kind kind, const std::string& placement, const std::string& message) {
    // The notice is copied into the closure, but the listener is looked up at delivery: one set or
    // cleared after this call still decides who hears it.
    replies.Post(1, [this, notice = Notice{kind, placement, message}] {
        if (noticeListener) noticeListener(notice);
    });
}

void PumpRewardedAdCallbacks() {
    // Held for the whole pump: a reply may install another service, and the one whose replies
    // are running must outlive them.
    std::shared_ptr<RewardedAds> ads = RewardedAds::Existing();
    if (ads) ads->PumpReplies();
}

void InstallRewardedAdsPump(Engine& engine) { engine.AddServicePass(&PumpRewardedAdCallbacks); }

}  // namespace arc
