#pragma once
// The values that go into and come back from the game services: saved-game metadata and
// results, leaderboard queries and scores. Plain data, shared by every implementation.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arc {

// How a request ended. NotOpen: a saved-game read or commit was given metadata that is not (or
// no longer) open; open it again first.
enum class ServiceStatus { Success, Failure, NotOpen };

// Where an open reads a saved game from.
enum class SavedGameDataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// Which version wins when the service holds conflicting versions of one saved game.
enum class SavedGameConflictPolicy { UseLongestPlaytime, UseMostRecentlySaved };

struct SavedGameMetadata {
    std::string name;
    std::chrono::milliseconds totalTimePlayed{0};  // zero when no saved game exists yet
    std::string description;
    int64_t lastModifiedMs = 0;  // wall-clock milliseconds since 1970; 0 when never written
    // A read or commit needs metadata that is open. An open hands out open metadata; a commit
    // closes it and hands back metadata that is not open.
    bool isOpen = false;
    uint64_t handle = 0;  // the implementation's token for the open saved game
};

// What a commit changes besides the bytes.
struct SavedGameUpdate {
    std::chrono::milliseconds playedTime{0};
    std::string description;
};

// The answer to an open or a commit.
struct SavedGameResult {
    ServiceStatus status = ServiceStatus::Failure;
    std::string reason;  // why it failed; empty on success
    SavedGameMetadata metadata;

    bool Succeeded() const { return status == ServiceStatus::Success; }
};

// The answer to a read.
struct SavedGameData {
    ServiceStatus status = ServiceStatus::Failure;
    std::string reason;
    std::vector<uint8_t> bytes;

    bool Succeeded() const { return status == ServiceStatus::Success; }
};

// The only time and user scopes the game asks for.
enum class LeaderboardTimeScope { AllTime };
enum class LeaderboardUserScope { Global };

struct LeaderboardQuery {
    std::string boardId;
    LeaderboardTimeScope timeScope = LeaderboardTimeScope::AllTime;
    LeaderboardUserScope userScope = LeaderboardUserScope::Global;
    int startRank = 1;  // 1-based
    int count = 1;
};

// What proves a leaderboard score: the replay of the lap (RaceReplay's text) and what the lap
// counted; for a championship total, the replays of the heats it is made of instead (each
// event's best qualifying heat and its final, in event order). A server that verifies scores
// plays the replays and compares.
struct ScoreProof {
    std::string replay;
    int turns = 0;
    int flags = 0;
    std::vector<std::string> heats;
};

struct LeaderboardScore {
    int64_t value = 0;  // race time in whole milliseconds; lower is better
    int64_t rank = 0;   // 1-based; equal values share a rank
    std::string userId;
    std::string formattedValue;  // the value as the service shows it ("1:05.23")
    std::string displayName = {};  // the player's chosen name; empty when the service has none
};

struct LeaderboardScores {
    bool success = false;
    std::string boardId;
    std::vector<LeaderboardScore> scores;          // from startRank on, best first
    std::optional<LeaderboardScore> playerScore;   // absent when the player has no score there
};

}  // namespace arc
