#pragma once
// The rewarded-video ad service: videos the player chooses to watch for a reward, by placement.
//
//   RewardedAds& ads = RewardedAds::Instance();
//   ads.Initialize(gameId, false);
//   ads.Load("BlueTicketReward");
//   if (ads.IsReady("BlueTicketReward"))
//       ads.Show("BlueTicketReward", [](const std::string& placement, RewardedAds::ShowResult r) { ... });
//
// Outcomes: Finished (watched to the end: reward it), Skipped (closed early: no reward), Failed
// (nothing could be shown: not ready, not initialized, the video broke off). Every outcome and
// every notice arrives later, on the game thread: replies are delivered by
// PumpRewardedAdCallbacks(), which the frame loop runs once a frame (InstallRewardedAdsPump). A
// reply never runs inside the call that made the request; each Show gets exactly one outcome,
// unless the service itself is replaced or destroyed first (its pending replies are dropped).
//
// Instance() is the active implementation: a SandboxRewardedAds unless something else was
// installed with SetInstance, as tests do with a FakeRewardedAds.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/ServiceReplyQueue.h"

namespace arc {

class Engine;

class RewardedAds {
public:
    // The numbers are the service's own codes, as they appear in logs.
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

    // What the service tells its listener besides outcomes; for the log only.
    struct Notice {
        enum class Kind { Ready, Error, Started };
        Kind kind = Kind::Ready;
        std::string placement;
        std::string message;  // Error: what went wrong
    };

    using FinishCallback = std::function<void(const std::string& placement, ShowResult result)>;
    using NoticeListener = std::function<void(const Notice&)>;

    virtual ~RewardedAds() = default;

    static RewardedAds& Instance();
    // Installs an implementation; replies queued in the one it replaces are dropped. Null: the
    // next Instance() makes the default again.
    static void SetInstance(std::shared_ptr<RewardedAds> ads);
    static void Reset() { SetInstance(nullptr); }
    static std::shared_ptr<RewardedAds> Existing();

    // Connects the service for the game `gameId`; test mode asks for test videos. Later calls
    // do nothing.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    // Starts loading a video for the placement (a Ready notice follows once it is ready).
    virtual void Load(const std::string& placement) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // Shows the placement's video; `done` gets the outcome. A shown video is used up: the
    // placement loads the next one by itself.
    virtual void Show(const std::string& placement, FinishCallback done) = 0;

    // The one listener for notices (replaces the previous one; empty: none).
    void SetNoticeListener(NoticeListener listener) { noticeListener = std::move(listener); }

    static const char* ResultName(ShowResult result);  // "failed", "skipped", "finished"

    // Delivers the replies that are due; PumpRewardedAdCallbacks() calls it.
    virtual void PumpReplies() { replies.Pump(); }
    size_t PendingReplies() const { return replies.Pending(); }

protected:
    // Queues a notice for the listener at the next pump.
    void Notify(Notice::Kind kind, const std::string& placement, const std::string& message = "");

    ServiceReplyQueue replies;

private:
    NoticeListener noticeListener;
};

// Delivers the due replies of the active ad service (if one exists yet). Once per frame.
void PumpRewardedAdCallbacks();
// Makes the engine pump the ad service once per frame, before Update.
void InstallRewardedAdsPump(Engine& engine);

}  // namespace arc
