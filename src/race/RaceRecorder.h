#pragma once
// Records what the player does in a race (a challenge race or a championship heat), as a
// replay (RaceReplay).
//
// Recording is a mode of the run: while it is on, every race director made from then on keeps
// a recorder, feeds it its inputs and its end, and when the race ends (finish, crash, quit, or
// the scene closing first) the replay goes to the chosen place:
//
//   RaceRecorder::RecordTo("palm-island-1.replay");   // each race overwrites the file
//   RaceRecorder::RecordInto([](const RaceReplay& r) { ... });   // tests
//   RaceRecorder::StopRecording();
//
// Every race keeps a recorder, recording mode or not: a finished lap's replay goes with its
// leaderboard score (the online services take a score only with its proof).
//
// Steering is recorded once per stop: the value chosen when the car restarts (the steps that
// led there do not change the race).
#include <cstdint>
#include <functional>
#include <string>

#include "race/RaceReplay.h"

namespace arc {

class RaceRecorder {
public:
    using Sink = std::function<void(const RaceReplay&)>;

    static void RecordTo(const std::string& path);
    static void RecordInto(Sink sink);
    static void StopRecording() { RecordInto(nullptr); }
    static bool IsRecording();

    explicit RaceRecorder(std::string course);
    // A championship heat's recorder.
    RaceRecorder(std::string course, ReplayHeat heat);
    ~RaceRecorder();
    RaceRecorder(const RaceRecorder&) = delete;
    RaceRecorder& operator=(const RaceRecorder&) = delete;

    void Record(int64_t step, ReplayEvent::Kind kind, float value = 0.0f);
    // Hands the replay over (once); later events are ignored.
    void Finish();
    // What was recorded so far (the whole race once it ended).
    const RaceReplay& Replay() const { return replay; }

private:
    RaceReplay replay;
    bool finished = false;
};

}  // namespace arc
