#pragma once
// Remembers, for the app's run, which course's flyover was shown last, so that racing the same
// course again straight away skips it. Challenge courses are remembered by their name, and
// championship courses by their id, each on its own. Nothing is saved.
#include <string>

namespace arc {

class CourseFlyoverHandler {
public:
    // Made on first use; lives until the process ends (or Reset).
    static CourseFlyoverHandler& Instance();
    // Forgets everything (tests).
    static void Reset();

    void SetLastChallengeFlyoverId(const std::string& id) { lastChallengeFlyoverId = id; }
    const std::string& GetLastChallengeFlyoverId() const { return lastChallengeFlyoverId; }
    void SetLastChampionshipFlyoverId(const std::string& id) { lastChampionshipFlyoverId = id; }
    const std::string& GetLastChampionshipFlyoverId() const { return lastChampionshipFlyoverId; }

private:
    std::string lastChallengeFlyoverId;
    std::string lastChampionshipFlyoverId;
};

}  // namespace arc
