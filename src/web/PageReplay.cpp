#include "web/PageReplay.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "courses/CourseHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "race/RaceDirector.h"
#include "race/RaceRecorder.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"
#include "shell/SceneSwitcher.h"

namespace arc::web::PageReplay {

namespace {
using State = RaceDirector::CarState;

struct Drive {
    RaceReplay replay;
    std::unique_ptr<ReplayPlayback> playback;
    std::string recorded;  // the replay of this run, once the race has ended
    std::string result;    // the JSON answer, once the race has ended
};
std::optional<Drive>& Current() {
    static std::optional<Drive> drive;
    return drive;
}

std::string Outcome(const RaceDirector& director, const std::string& recorded) {
    std::string ending = director.IsOutOfTurns() ? "out of turns" : director.carState == State::Finished ? "finished" : "crashed";
    char time[32] = "-1";
    if (director.FinishedLap()) std::snprintf(time, sizeof(time), "%.2f", static_cast<double>(director.FinishedLap()->lapTime));
    return "{\"ending\":" + JsonString(ending) + ",\"lapTime\":" + time + ",\"turns\":" +
           std::to_string(director.turnsPerformed) + ",\"flags\":" + std::to_string(director.flagCounter) +
           ",\"replay\":" + JsonString(recorded) + "}";
}

// Before each fixed step: the inputs due at it, as the desktop's replay player applies them
// before its one-step frames, however many steps the browser's frame holds.
void BeforeFixedStep() {
    std::optional<Drive>& drive = Current();
    RaceDirector* director = RaceDirector::Instance();
    if (!drive || !drive->result.empty() || !director || !director->currentCourseData) return;
    if (director->carState == State::Finished || director->carState == State::Crashed) {
        if (drive->recorded.empty()) return;  // the recorder hands the replay over at the end
        drive->result = Outcome(*director, drive->recorded);
        RaceRecorder::StopRecording();
        return;
    }
    drive->playback->ApplyDueInputs(*director);
}
}  // namespace

void Install(Engine& engine) { engine.AddFixedStepPass(&BeforeFixedStep); }

}  // namespace arc::web::PageReplay

// Starts the replay's course afresh, recorded; "" when it started, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ArcWebDriveReplay(const char* text) {
    using namespace arc;
    static std::string answer;
    answer.clear();
    try {
        std::optional<web::PageReplay::Drive>& drive = web::PageReplay::Current();
        drive.emplace();
        drive->replay = RaceReplay::Parse(text ? text : "", "page");
        drive->playback = std::make_unique<ReplayPlayback>(drive->replay);
        RaceRecorder::RecordInto([](const RaceReplay& r) {
            if (auto& d = web::PageReplay::Current()) d->recorded = r.Write();
        });
        CourseHandler::Instance().currentCourse = drive->replay.course;
        SceneSwitcher::Instance().SwitchToCourse(drive->replay.course);
    } catch (const std::exception& e) {
        answer = e.what();
    }
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ArcWebReplayResult() {
    static std::string answer;
    const auto& drive = arc::web::PageReplay::Current();
    answer = drive ? drive->result : std::string();
    return answer.c_str();
}
