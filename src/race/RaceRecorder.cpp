#include "race/RaceRecorder.h"

#include <utility>

namespace arc {

namespace {
RaceRecorder::Sink& CurrentSink() {
    static RaceRecorder::Sink sink;
    return sink;
}
}  // namespace

void RaceRecorder::RecordTo(const std::string& path) {
    // The path is copied into the sink, which outlives this call.
    RecordInto([path](const RaceReplay& replay) { replay.Save(path); });
}

void RaceRecorder::RecordInto(Sink sink) { CurrentSink() = std::move(sink); }

bool RaceRecorder::IsRecording() { return static_cast<bool>(CurrentSink()); }

RaceRecorder::RaceRecorder(std::string course) { replay.course = std::move(course); }

RaceRecorder::RaceRecorder(std::string course, ReplayHeat heat) : RaceRecorder(std::move(course)) {
    replay.heat = std::move(heat);
}

RaceRecorder::~RaceRecorder() { Finish(); }

void RaceRecorder::Record(int64_t step, ReplayEvent::Kind kind, float value) {
    if (finished) return;
    replay.events.push_back({step, kind, value});
    if (ReplayEvent::EndsRace(kind))
        Finish();
}

void RaceRecorder::Finish() {
    if (finished) return;
    // Set before the sink runs, so the destructor or a nested call cannot deliver the replay
    // twice.
    finished = true;
    // The mode may have ended while the race ran.
    if (CurrentSink()) CurrentSink()(replay);
}

}  // namespace arc
