#include "race/RaceReplayPlayer.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "presentation/Language.h"
#include "race/RaceDirector.h"
#include "race/RaceHeadless.h"

namespace arc {

namespace {
using Kind = ReplayEvent::Kind;
using State = RaceDirector::CarState;

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Plays the inputs of one replay into the director of one race.
class Playback {
public:
    explicit Playback(const RaceReplay& replay) : replay(replay) {
        for (size_t i = replay.events.size(); i-- > 0;)
            if (replay.events[i].kind == Kind::Green) greenIndex = i;
    }

    // Applies every input that is due before the next fixed step; false once the race is over.
    bool ApplyDueInputs(RaceDirector& director) {
        while (next < replay.events.size()) {
            const ReplayEvent& e = replay.events[next];
            if (!ReplayEvent::IsInput(e.kind)) {
                ++next;
                continue;
            }
            const std::optional<int64_t> due = DueStep(director, next);
            if (!due || director.FixedStepCount() < *due) return true;
            if (e.kind == Kind::Start && director.carState == State::CourseOverview) return true;
            Apply(director, e);
            ++next;
            if (e.kind == Kind::Quit) return false;
        }
        return true;
    }
    bool Quit() const { return quit; }

private:
    std::optional<int64_t> DueStep(const RaceDirector& director, size_t index) const {
        const ReplayEvent& e = replay.events[index];
        if (greenIndex == NO_GREEN || index < greenIndex) return e.step;
        const auto green = director.GreenLightStep();
        if (!green) return std::nullopt;
        return *green + (e.step - replay.events[greenIndex].step);
    }

    void Apply(RaceDirector& director, const ReplayEvent& e) {
        switch (e.kind) {
            case Kind::Skip: director.InterruptFlyover(); break;
            case Kind::Start:
                if (director.carState == State::AwaitingPlayerStart) director.OnStartStopButtonPressed();
                break;
            case Kind::Stop: director.RequestStop(); break;
            case Kind::Steer: director.SteerTo(e.value); break;
            case Kind::Go: director.RequestRestart(); break;
            case Kind::Quit:
                quit = true;
                director.OnQuitRaceConfirmed();
                break;
            case Kind::Green:
            case Kind::Finish:
            case Kind::Crash:
            case Kind::OutOfTurns: break;
        }
    }

    static constexpr size_t NO_GREEN = static_cast<size_t>(-1);
    const RaceReplay& replay;
    size_t greenIndex = NO_GREEN;
    size_t next = 0;
    bool quit = false;
};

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
    const ReplayEvent* end = replay.Ending();
    if (!end) return true;
    switch (end->kind) {
        case Kind::Finish: return out.ending == "finished" && std::fabs(out.lapTime - end->value) < 0.005f;
        case Kind::Crash: return out.ending == "crashed";
        case Kind::OutOfTurns: return out.ending == "out of turns";
        case Kind::Quit: return out.ending == "quit";
        default: return true;
    }
}
}  // namespace

std::string ReplayOutcome::ToJson() const {
    std::string json = "{\"course\":" + JsonString(course) + ",\"ending\":" + JsonString(ending);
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
    Playback playback(replay);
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

int RunReplayTool(const std::string& file) {
    // Standard output carries the one JSON line; only warnings and errors go to the log.
    Debug::SetQuietBelow(LogLevel::Warning);
    ReplayOutcome out;
    try {
        const RaceReplay replay = RaceReplay::Load(file);
        HeadlessRace race(HeadlessRace::Sandbox::Services);
        Language::Instance().LoadLanguage();
        out = RaceReplayPlayer::Play(race, replay);
    } catch (const std::exception& e) {
        out.ending = "error";
        out.error = e.what();
    }
    std::printf("%s\n", out.ToJson().c_str());
    if (out.ending == "error") return 2;
    return out.matchesRecording ? 0 : 1;
}

}  // namespace arc
