#pragma once
// The achievements screen: every achievement of the game (ServiceScreens::IdsStartingWith
// "achievement_"), unlocked ones with a trophy and full colours, locked ones with a padlock and
// greyed; names and descriptions from the phrase files. Built before its first frame from the
// signed-in player's unlocked achievements; a player who is not signed in sees every one locked
// and the hint SIGN_IN_FOR_ACHIEVEMENTS_TEXT.
//
// Structure (templates/AchievementsScreen), by name: "Content" holds the rows; "AchievementRow"
// is the hidden row that each row copies, with "Icon" (image), "Name" and "Description"
// (labels); "Count" shows ACHIEVEMENTS_UNLOCKED_COUNT; "Hint" the sign-in hint.
// Rows are named after their setting. OnBackButtonPressed plays the back click and destroys it.
#include <string>

#include "platform/Component.h"

namespace arc {

class AchievementsScreen : public Component {
public:
    static constexpr const char* UNLOCKED_ICON = "trophy";
    static constexpr const char* LOCKED_ICON = "padlock";

    int RowCount() const { return rows; }
    void OnBackButtonPressed();

protected:
    void Start() override;

private:
    void AddRow(GameObject& prototype, const std::string& settingName, bool unlocked);
    int rows = 0;
};

}  // namespace arc
