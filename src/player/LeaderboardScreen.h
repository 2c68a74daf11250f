#pragma once
// The leaderboard screen: every leaderboard of the game (ServiceScreens::IdsStartingWith
// "leaderboard_"), or only the one asked for, each with its best entry and the signed-in
// player's own entry: rank, name and time (UtilHelper::LeaderboardValueToRaceTime). Before its
// first frame it asks the game services for each board's first entry; the answers fill the rows
// as they arrive (a row or screen gone by then is skipped). A player who is not signed in sees
// the hint SIGN_IN_FOR_LEADERBOARD_TEXT and empty rows; nothing is asked.
//
// Structure (templates/LeaderboardScreen), by name: "Headline"; "Content" holds the rows;
// "BoardRow" is the hidden row that each row copies, with the labels "Title", "TopRank",
// "TopName", "TopTime", "PlayerRank", "PlayerName", "PlayerTime"; "Hint" the sign-in hint.
// Rows are named after the board's id. OnBackButtonPressed plays the back click and destroys it.
#include <functional>
#include <string>

#include "platform/Component.h"

namespace arc {

struct LeaderboardScores;

class LeaderboardScreen : public Component {
public:
    // Before the first frame: show only this board (empty: every board).
    void SetBoard(const std::string& boardId) { onlyBoard = boardId; }
    int RowCount() const { return rows; }
    void OnBackButtonPressed();

    // The title of a board's row, from its id: the course it belongs to ("#5 Palm Island 5"),
    // told by the courses at start-up (GameSetup); empty, or none set, keeps the board's phrase.
    using BoardTitler = std::function<std::string(const std::string& boardId)>;
    static void SetBoardTitler(BoardTitler titler) { Titler() = std::move(titler); }

    // Writes an answer of the game services into a row.
    static void FillRow(GameObject& row, const LeaderboardScores& scores, const std::string& playerId);

protected:
    void Start() override;

private:
    static BoardTitler& Titler() {
        static BoardTitler titler;
        return titler;
    }
    GameObject* AddRow(GameObject& prototype, const std::string& boardId, const std::string& title);
    void RequestScores(GameObject& row, const std::string& boardId);

    std::string onlyBoard;
    int rows = 0;
};

}  // namespace arc
