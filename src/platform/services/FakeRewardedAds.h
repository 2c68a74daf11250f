#pragma once
// A rewarded-ads double for tests: readiness and every outcome are the test's choice.
//
//   auto ads = std::make_shared<FakeRewardedAds>();
//   RewardedAds::SetInstance(ads);
//   ads->SetReady("BlueTicketReward", true);
//   ads->AnswerNext(RewardedAds::ShowResult::Skipped);
//   ... PumpRewardedAdCallbacks() once per simulated frame ...
//
// Show takes the oldest outcome queued with AnswerNext, else the standing one (Finished); a
// placement that is not ready (or a service not initialized) answers Failed instead. Outcomes
// arrive in the next pump. Readiness stays as the test set it: showing does not use it up.
// Hold() keeps the next outcomes back until Release(result) delivers the oldest held one, for
// tests that change the world while a video plays.
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/RewardedAds.h"

namespace arc {

class FakeRewardedAds : public RewardedAds {
public:
    void SetReady(const std::string& placement, bool ready);
    void Answer(ShowResult result) { standing = result; }
    void AnswerNext(ShowResult result) { next.push_back(result); }
    void Hold(bool on = true) { holding = on; }
    // Delivers the oldest held show with `result` (next pump). False when none is held.
    bool Release(ShowResult result);

    void Initialize(const std::string& id, bool test) override;
    bool IsInitialized() const override { return initializeCalls > 0; }
    void Load(const std::string& placement) override { loads.push_back(placement); }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, FinishCallback done) override;

    // What was asked.
    int initializeCalls = 0;
    std::string gameId;
    bool testMode = true;
    std::vector<std::string> loads;
    std::vector<std::string> shows;

private:
    void Deliver(const std::string& placement, ShowResult result, FinishCallback done);

    std::set<std::string> ready;
    ShowResult standing = ShowResult::Finished;
    std::deque<ShowResult> next;
    bool holding = false;
    std::deque<std::pair<std::string, FinishCallback>> held;
};

}  // namespace arc
