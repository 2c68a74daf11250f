#include "player/LeaderboardScreen.h"

#include <vector>

#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "player/ServiceScreens.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"
#include "presentation/UtilHelper.h"

namespace arc {

namespace {
constexpr const char* NO_ENTRY = "-";

// A label that is absent or has no Text is skipped, so a template may leave some out.
void SetLabel(GameObject& root, const char* name, const std::string& text) {
    if (GameObject* label = root.FindInSubtree(name))
        if (Text* t = label->GetComponent<Text>()) t->text = text;
}

std::string RankText(int64_t rank) { return std::to_string(rank) + "."; }

// The cast to int holds for values up to 2,147,483,647 ms, about 24.8 days.
std::string TimeText(int64_t milliseconds) {
    return UtilHelper::LeaderboardValueToRaceTime(static_cast<int>(milliseconds));
}
}  // namespace

void LeaderboardScreen::Start() {
    UiUtil::RectTransformToFullscreen(gameObject());
    const Language& language = Language::Instance();
    std::vector<NamedServiceId> boards = ServiceScreens::IdsStartingWith("leaderboard_");
    if (!onlyBoard.empty()) {
        std::vector<NamedServiceId> chosen;
        for (const NamedServiceId& board : boards)
            if (board.id == onlyBoard) chosen.push_back(board);
        // A board the table does not name is still shown, under the general heading.
        if (chosen.empty()) chosen.push_back({std::string(), onlyBoard});
        boards = chosen;
    }
    const bool signedIn = GameServices::Instance().IsSignedIn();
    GameObject* prototype = gameObject().FindInSubtree("BoardRow");
    for (const NamedServiceId& board : boards) {
        std::string title = Titler() ? Titler()(board.id) : std::string();
        if (title.empty())
            title = board.name.empty() ? language.GetPhrase("LEADERBOARD_HEADLINE") : language.GetPhrase(ServiceScreens::PhraseKeyOf(board.name));
        GameObject* row = prototype ? AddRow(*prototype, board.id, title) : nullptr;
        if (row && signedIn) RequestScores(*row, board.id);
    }
    SetLabel(gameObject(), "Headline",
             language.GetPhrase(onlyBoard.empty() ? "LEADERBOARDS_HEADLINE" : "LEADERBOARD_HEADLINE"));
    if (GameObject* hint = gameObject().FindInSubtree("Hint")) {
        hint->SetActive(!signedIn);
        SetLabel(*hint, "Hint", language.GetPhrase("SIGN_IN_FOR_LEADERBOARD_TEXT"));
    }
}

GameObject* LeaderboardScreen::AddRow(GameObject& prototype, const std::string& boardId, const std::string& title) {
    GameObject* row = World::Current().Instantiate(prototype, prototype.Parent());
    row->SetName(boardId);
    SetLabel(*row, "Title", title);
    // These dashes remain wherever the answer brings nothing, and in every such label when nobody
    // is signed in.
    for (const char* label : {"TopRank", "TopName", "TopTime", "PlayerRank", "PlayerTime"}) SetLabel(*row, label, NO_ENTRY);
    SetLabel(*row, "PlayerName", Language::Instance().GetPhrase("DRIVER_PLAYER"));
    // The prototype is hidden and so is its copy, until this call.
    row->SetActive(true);
    ++rows;
    return row;
}

void LeaderboardScreen::RequestScores(GameObject& row, const std::string& boardId) {
    LeaderboardQuery query;
    query.boardId = boardId;
    // The answer may come after the row is destroyed. The handle then gives null, where a captured
    // reference would dangle.
    const Handle<GameObject> target(&row);
    GameServices& services = GameServices::Instance();
    // Taken at the time of the request, so the answer is compared with the player who asked.
    const std::string playerId = services.PlayerId();
    services.LoadScores(query, [target, playerId](const LeaderboardScores& scores) {
        if (GameObject* live = target.Get()) FillRow(*live, scores, playerId);
    });
}

void LeaderboardScreen::FillRow(GameObject& row, const LeaderboardScores& scores, const std::string& playerId) {
    const Language& language = Language::Instance();
    if (!scores.success) {
        SetLabel(row, "TopName", language.GetPhrase("LEADERBOARD_LOAD_FAILED"));
        return;
    }
    if (scores.scores.empty()) {
        SetLabel(row, "TopName", language.GetPhrase("LEADERBOARD_NO_TIMES"));
    } else {
        const LeaderboardScore& best = scores.scores.front();
        SetLabel(row, "TopRank", RankText(best.rank));
        const std::string& shown = best.displayName.empty() ? best.userId : best.displayName;
        SetLabel(row, "TopName", best.userId == playerId ? language.GetPhrase("DRIVER_PLAYER") : shown);
        SetLabel(row, "TopTime", TimeText(best.value));
    }
    if (scores.playerScore) {
        SetLabel(row, "PlayerRank", RankText(scores.playerScore->rank));
        SetLabel(row, "PlayerTime", TimeText(scores.playerScore->value));
    }
}

void LeaderboardScreen::OnBackButtonPressed() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
