#pragma once
// A recorded challenge race: what the player did, at which fixed physics step, as a small text
// file. A race is fully determined by these inputs (the car moves only in fixed steps), so
// playing them back through the real race scene reproduces the lap.
//
//   arc-replay 1
//   course Palm Island 1
//   # anything after '#' is a comment
//   61 skip                  the flyover was cut short
//   130 start                the start button began the countdown
//   330 green                the green light (observed; later steps are aligned to it)
//   402 stop
//   440 steer -0.4125        the steering value chosen while stopped
//   441 go                   the restart
//   900 finish 23.46         the goal (observed), with the lap time
//   (or "crash", or "out-of-turns": no turn left and the car went full circle since its start)
//
// A championship heat names its championship, event, heat and, in the final, the best qualifying
// time that is on the clock at the start; `course` is then the event's course id:
//
//   course kv6-palm-island
//   championship 1
//   event 1
//   heat 4                   1 to 3: a qualifying heat; 4: the final
//   qualifying 17.32
//
// Steps count the fixed steps (0.02 s of game time) since the race scene started. Events before
// "green" happen in the flyover and the countdown, whose length in steps depends a little on the
// frame rate of the recording; the player therefore applies every event after "green" at its
// distance from the green light, which makes the driving exact. "finish", "crash" and "quit"
// end a race, as does "out-of-turns" ("quit" is also an input: the quit question was answered yes).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace arc {

class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayEvent {
    enum class Kind { Skip, Start, Green, Stop, Steer, Go, Quit, Finish, Crash, OutOfTurns };

    int64_t step = 0;
    Kind kind = Kind::Stop;
    float value = 0.0f;  // steer: the steering value; finish: the lap time

    static const char* KindName(Kind kind);
    static std::optional<Kind> KindFromName(const std::string& name);
    static bool HasValue(Kind kind) { return kind == Kind::Steer || kind == Kind::Finish; }
    // The player's own inputs (the others are what the race answered).
    static bool IsInput(Kind kind) {
        return kind != Kind::Green && kind != Kind::Finish && kind != Kind::Crash && kind != Kind::OutOfTurns;
    }
    // The race's own ends (a quit is the player's).
    static bool EndsRace(Kind kind) {
        return kind == Kind::Finish || kind == Kind::Crash || kind == Kind::OutOfTurns || kind == Kind::Quit;
    }
};

// The heat a championship replay drives.
struct ReplayHeat {
    std::string championshipId;
    int eventNumber = 1;
    int heat = 1;                 // 1, 2, 3 qualifying; FINAL_HEAT the final
    float qualifyingTime = -1.0f;  // the final only: the player's best qualifying time

    static constexpr int FINAL_HEAT = 4;
    bool IsFinal() const { return heat == FINAL_HEAT; }
};

class RaceReplay {
public:
    static constexpr int FORMAT_VERSION = 1;
    static constexpr const char* MAGIC = "arc-replay";
    // A replay file longer than this is refused (a race of hours takes a few hundred kilobytes).
    static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;

    int version = FORMAT_VERSION;
    std::string course;
    std::optional<ReplayHeat> heat;   // a championship heat
    std::vector<ReplayEvent> events;  // in step order

    // Throws ReplayError "file:line: what was expected" on a malformed text.
    static RaceReplay Parse(const std::string& text, const std::string& fileName);
    static RaceReplay Load(const std::string& path);
    std::string Write() const;
    // False (and logged) when the file cannot be written.
    bool Save(const std::string& path) const;

    // The recorded green light and end of the race, if the file has them.
    const ReplayEvent* Find(ReplayEvent::Kind kind) const;
    const ReplayEvent* Ending() const;

    // The file-name form of a course name: lower case letters and digits, other runs of
    // characters a single '-' ("Palm Island 1" -> "palm-island-1"). Replays are named by it.
    static std::string CourseSlug(const std::string& courseName);
};

}  // namespace arc
