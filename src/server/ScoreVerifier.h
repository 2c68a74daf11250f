#pragma once
// Takes a leaderboard score only with its replay: plays the replay headless through the real
// race scene with this build's course catalogue and accepts the score when the race finishes
// the board's course, within its turns, with exactly the claimed time (whole milliseconds, as
// the game reports it), turns and flags, and as the recording itself says it ended.
//
// The race code runs on one thread with process-wide state, so one verification runs at a time
// in a process; callers beyond `maxWaiting` are turned away at once (the server answers 503 and
// the game sends the score again later). More processes verify side by side.
//
// A championship board takes the player's total championship time with the heats it is made
// of: for each event of the championship, the qualifying heat that set the best qualifying time
// and the final (raced with that time on the clock). Every heat is driven through the real
// championship race of that championship's catalogue (course, laps, turns) and must finish as
// recorded; the total is then summed from the driven times as the game sums it, and must be the
// score sent to the millisecond. A crashed or quit heat is never proof: its time is the computer
// drivers' draw, not the player's driving.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerStore.h"

namespace arc::server {

struct Board {
    enum class Kind { Course, Championship };
    std::string id;
    Kind kind = Kind::Course;
    std::string course;        // the course a course board ranks
    int maxTurns = 0;
    std::string championship;  // the championship a championship board ranks
};

struct ScoreClaim {
    std::string boardId;
    int64_t score = 0;  // milliseconds
    int64_t turns = 0;
    int64_t flags = 0;
    std::string replay;  // the replay file's text
    // A championship total: its heats' replays, each event's best qualifying heat and its final.
    std::vector<std::string> heats;
};

struct Verdict {
    enum class Result { Accepted, Refused, Busy };
    Result result = Result::Refused;
    std::string reason;      // why it was refused, for the player
    int64_t steps = 0;       // fixed steps the race ran
    double microseconds = 0; // what the verification cost
    int64_t turns = 0;       // a championship total: the turns of its heats
    std::vector<VerifiedHeat> heats;  // and each heat as driven
};

class ScoreVerifier {
public:
    static constexpr size_t MAX_REPLAY_BYTES = 64 * 1024;
    static constexpr size_t MAX_REPLAY_EVENTS = 4000;

    // Reads the course catalogue and sets the race up (resources, component types, phrases).
    explicit ScoreVerifier(int maxWaiting = 16);
    const Board* FindBoard(const std::string& id) const;
    const std::map<std::string, Board>& Boards() const { return boards; }
    Verdict Verify(const Board& board, const ScoreClaim& claim);

private:
    Verdict PlayAndCompare(const Board& board, const ScoreClaim& claim);
    Verdict PlayChampionship(const Board& board, const ScoreClaim& claim);

    std::map<std::string, Board> boards;
    std::mutex raceMutex;
    std::atomic<int> waiting{0};
    int maxWaiting;
};

}  // namespace arc::server
