#pragma once
// The daily reward popup, which the main menu makes once per calendar day (when
// DailyReward::IsDueToday). Before its first frame it plays the reward jingle, grants today's
// reward (DailyReward::GrantTodaysReward: the step's diamonds or bought tickets, today's day key
// recorded, saved), reports the item to analytics (a log line until there is a service) and
// shows the cycle: the check images of the slots before the step keep their template look, those
// from the step on are hidden (white, alpha 0), and 0.2 s later the step's check fades in, in
// orange, by 1.3 alpha a second.
//
// The popup made again on a day whose reward was given grants nothing and shows the checks of
// the rewards collected so far in the cycle.
//
// Structure (templates/DailyRewardPopup): an object "Slots" whose five children are the day
// slots, each with a "Check" image. OnOkButtonClicked plays the common click and destroys it.
#include <optional>

#include "platform/Component.h"
#include "player/DiamondHandler.h"

namespace arc {

class Image;

class DailyRewardController : public Component {
public:
    static constexpr float CHECK_FADE_DELAY = 0.2f;
    static constexpr float CHECK_FADE_PER_SECOND = 1.3f;
    static constexpr float CHECK_HUE = 0.06388889f;
    static constexpr float CHECK_SATURATION = 0.9f;

    // What was granted when the popup opened; nothing on a second popup of the day.
    const std::optional<DailyRewardGrant>& Granted() const { return granted; }
    // The check image of slot 0..4; null when the popup lacks it.
    Image* CheckImage(int slot);
    void OnOkButtonClicked();

protected:
    void Start() override;

private:
    void HideChecksFrom(int step);
    Sequence FadeInCheck(int slot);

    std::optional<DailyRewardGrant> granted;
};

}  // namespace arc
