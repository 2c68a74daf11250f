#include "race/RaceReplayPlayer.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/headless/HeadlessBackend.h"
#include "presentation/Language.h"
#include "race/RaceDirector.h"
#include "race/RaceHeadless.h"

namespace arc {

namespace {
using Kind = ReplayEvent::Kind;
using State = RaceDirector::CarState;

bool RaceOver(const RaceDirector& director) {
    return director.carState == State::Finished || director.carState == State::Crashed;
}

void Describe(ReplayOutcome& out, const RaceDirector& director, bool quit) {
    out.turns = director.turnsPerformed;
    out.flags = director.flagCounter;
    out.steps = director.FixedStepCount();
    if (quit) {
        out.ending = "quit";
    } else if (director.carState == State::Finished && director.FinishedLap()) {
        out.ending = "finished";
        out.lapTime = director.FinishedLap()->lapTime;
        if (director.currentCourseData)
            for (const CourseChallenge& c : director.currentCourseData->challenges)
                if (c.IsChallengeCleared(*director.FinishedLap())) out.clearedChallenges.push_back(c.GetId());
    } else if (director.carState == State::Crashed && director.IsOutOfTurns()) {
        out.ending = "out of turns";
    } else if (director.carState == State::Crashed) {
        out.ending = "crashed";
    } else {
        out.ending = "timeout";
    }
}

bool MatchesRecording(const ReplayOutcome& out, const RaceReplay& replay) {
    return ReplayEndingMatches(replay, out.ending, out.lapTime);
}
}  // namespace

ReplayPlayback::ReplayPlayback(const RaceReplay& replay) : replay(replay) {
    for (size_t i = replay.events.size(); i-- > 0;)
        if (replay.events[i].kind == Kind::Green) greenIndex = i;
}

bool ReplayPlayback::ApplyDueInputs(IReplayableRace& race) {
    while (next < replay.events.size()) {
        const ReplayEvent& e = replay.events[next];
        if (!ReplayEvent::IsInput(e.kind)) {
            ++next;
            continue;
        }
        const std::optional<int64_t> due = DueStep(race, next);
        if (!due || race.FixedStepCount() < *due) return true;
        if (e.kind == Kind::Start && race.IsBeforeStartButton()) return true;
        Apply(race, e);
        ++next;
        if (e.kind == Kind::Quit) return false;
    }
    return true;
}

std::optional<int64_t> ReplayPlayback::DueStep(const IReplayableRace& race, size_t index) const {
    const ReplayEvent& e = replay.events[index];
    if (greenIndex == NO_GREEN || index < greenIndex) return e.step;
    const auto green = race.GreenLightStep();
    if (!green) return std::nullopt;
    return *green + (e.step - replay.events[greenIndex].step);
}

void ReplayPlayback::Apply(IReplayableRace& race, const ReplayEvent& e) {
    switch (e.kind) {
        case Kind::Skip: race.InterruptFlyover(); break;
        case Kind::Start: race.PressStartIfAwaiting(); break;
        case Kind::Stop: race.RequestStop(); break;
        case Kind::Steer: race.SteerTo(e.value); break;
        case Kind::Go: race.RequestRestart(); break;
        case Kind::Quit:
            quit = true;
            race.OnQuitRaceConfirmed();
            break;
        case Kind::Green:
        case Kind::Finish:
        case Kind::Crash:
        case Kind::OutOfTurns: break;
    }
}

bool ReplayEndingMatches(const RaceReplay& replay, const std::string& ending, float time) {
    const ReplayEvent* end = replay.Ending();
    if (!end) return true;
    switch (end->kind) {
        case Kind::Finish: return ending == "finished" && std::fabs(time - end->value) < 0.005f;
        case Kind::Crash: return ending == "crashed";
        case Kind::OutOfTurns: return ending == "out of turns";
        case Kind::Quit: return ending == "quit";
        default: return true;
    }
}

std::string ReplayOutcome::ToJson() const {
    std::string json = "{\"course\":" + JsonString(course) + ",\"ending\":" + JsonString(ending);
    // An error carries no race figures. Further down, the lap time and the cleared challenges
    // appear for a finished race only.
    if (ending == "error") return json + ",\"error\":" + JsonString(error) + "}";
    if (ending == "finished") {
        char time[32];
        std::snprintf(time, sizeof(time), "%.2f", static_cast<double>(lapTime));
        json += std::string(",\"lapTime\":") + time;
    }
    json += ",\"turns\":" + std::to_string(turns) + ",\"flags\":" + std::to_string(flags);
    if (ending == "finished") {
        json += ",\"clearedChallenges\":[";
        for (size_t i = 0; i < clearedChallenges.size(); ++i) json += (i ? "," : "") + JsonString(clearedChallenges[i]);
        json += "]";
    }
    json += ",\"steps\":" + std::to_string(steps);
    return json + ",\"matchesRecording\":" + (matchesRecording ? "true" : "false") + "}";
}

ReplayOutcome RaceReplayPlayer::Play(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps) {
    ReplayOutcome out;
    out.course = replay.course;
    if (!race.Load(replay.course, out.error)) {
        out.ending = "error";
        return out;
    }
    return PlayLoaded(race, replay, maxSteps);
}

ReplayOutcome RaceReplayPlayer::PlayLoaded(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps) {
    ReplayOutcome out;
    out.course = replay.course;
    ReplayPlayback playback(replay);
    while (RaceDirector* director = race.Director()) {
        if (RaceOver(*director) || director->FixedStepCount() >= maxSteps) break;
        const bool goOn = playback.ApplyDueInputs(*director);
        race.Simulate();
        if (!goOn) break;
    }
    const RaceDirector* director = race.Director();
    if (!director) {
        out.ending = playback.Quit() ? "quit" : "error";
        out.error = playback.Quit() ? "" : "the race scene has no race director";
        out.matchesRecording = MatchesRecording(out, replay);
        return out;
    }
    Describe(out, *director, playback.Quit());
    out.matchesRecording = MatchesRecording(out, replay);
    return out;
}

namespace {
// 0 the race ended as recorded, 1 it ended otherwise, 2 the replay could not be played.
int ExitCodeOf(const ReplayOutcome& out) {
    if (out.ending == "error") return 2;
    return out.matchesRecording ? 0 : 1;
}
}  // namespace

namespace {
// Plays what `read` gives and prints its outcome (an error when reading or playing throws).
template <typename ReadReplay>
int PlayAndPrint(IBackend& backend, ReadReplay&& read) {
    // Standard output carries the JSON line; only warnings and errors go to the log.
    Debug::SetQuietBelow(LogLevel::Warning);
    ReplayOutcome out;
    try {
        const RaceReplay& replay = read();
        HeadlessRace race(backend);
        Language::Instance().LoadLanguage();
        out = RaceReplayPlayer::Play(race, replay);
    } catch (const std::exception& e) {
        out.ending = "error";
        out.error = e.what();
    }
    std::printf("%s\n", out.ToJson().c_str());
    return ExitCodeOf(out);
}
}  // namespace

int RunReplayTool(const std::string& file, IBackend& backend) {
    RaceReplay replay;
    return PlayAndPrint(backend, [&]() -> const RaceReplay& { return replay = RaceReplay::Load(file); });
}

int RunReplayTool(const RaceReplay& replay, IBackend& backend) {
    return PlayAndPrint(backend, [&]() -> const RaceReplay& { return replay; });
}

int RunReplayTool(const std::string& file) {
    HeadlessBackend backend;
    return RunReplayTool(file, backend);
}

}  // namespace arc
