/*
 * Builds the whole list in one pass at Start: each achievement setting becomes a copy of a
 * prototype row, and AddRow counts the rows it makes, which then gives the total for the count
 * label. The unlocked set is read once, so an achievement unlocked while the screen is open does
 * not change it.
 */
#include "player/AchievementsScreen.h"

#include <set>
#include <vector>

#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ServiceScreens.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
constexpr Color LOCKED_TINT{0.62f, 0.66f, 0.72f, 1.0f};
constexpr float LOCKED_TEXT_ALPHA = 0.6f;

// Does nothing when the named object or its Text is missing, so a template may leave out a label.
void SetLabel(GameObject& root, const char* name, const std::string& text) {
    if (GameObject* label = root.FindInSubtree(name))
        if (Text* t = label->GetComponent<Text>()) t->text = text;
}
}  // namespace

void AchievementsScreen::Start() {
    UiUtil::RectTransformToFullscreen(gameObject());
    GameServices& services = GameServices::Instance();
    const bool signedIn = services.IsSignedIn();
    // When signed out the service is not asked for its achievements; the empty set makes every row
    // locked and the count 0.
    const std::set<std::string> unlocked = signedIn ? services.UnlockedAchievements() : std::set<std::string>();
    GameObject* prototype = gameObject().FindInSubtree("AchievementRow");
    int unlockedCount = 0;
    for (const NamedServiceId& achievement : ServiceScreens::IdsStartingWith("achievement_")) {
        const bool isUnlocked = unlocked.count(achievement.id) > 0;
        // Counts matches against the game's own list, so an id that only the service reports is
        // not counted.
        unlockedCount += isUnlocked ? 1 : 0;
        if (prototype) AddRow(*prototype, achievement.name, isUnlocked);
    }
    const Language& language = Language::Instance();
    // Has to come after the loop, because rows grows with each AddRow: 3 unlocked out of 20 rows
    // passes "3" and "20" to the phrase.
    SetLabel(gameObject(), "Count",
             language.GetPhrase("ACHIEVEMENTS_UNLOCKED_COUNT", std::to_string(unlockedCount), std::to_string(rows)));
    if (GameObject* hint = gameObject().FindInSubtree("Hint")) {
        hint->SetActive(!signedIn);
        SetLabel(*hint, "Hint", language.GetPhrase("SIGN_IN_FOR_ACHIEVEMENTS_TEXT"));
    }
}

void AchievementsScreen::AddRow(GameObject& prototype, const std::string& settingName, bool unlocked) {
    GameObject* row = World::Current().Instantiate(prototype, prototype.Parent());
    row->SetName(settingName);
    const std::string key = ServiceScreens::PhraseKeyOf(settingName);
    const Language& language = Language::Instance();
    SetLabel(*row, "Name", language.GetPhrase(key));
    SetLabel(*row, "Description", language.GetPhrase(key + "_TEXT"));
    if (GameObject* icon = row->FindInSubtree("Icon"))
        if (Image* image = icon->GetComponent<Image>()) image->sprite = Resources::GetSprite(unlocked ? UNLOCKED_ICON : LOCKED_ICON);
    if (!unlocked) {
        // The tint multiplies the prototype's own colour instead of replacing it, and its alpha of
        // 1 leaves the transparency alone.
        if (Image* background = row->GetComponent<Image>()) background->color = background->color * LOCKED_TINT;
        std::vector<Text*> labels;
        row->GetComponentsInChildren(labels, true);
        for (Text* label : labels) label->color = label->color.WithAlpha(LOCKED_TEXT_ALPHA);
    }
    // The copy starts hidden like its prototype, and is shown only after its texts, icon and
    // colours are set.
    row->SetActive(true);
    ++rows;
}

void AchievementsScreen::OnBackButtonPressed() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
