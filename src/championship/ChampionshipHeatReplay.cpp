#include "championship/ChampionshipHeatReplay.h"

#include <cstdio>
#include <exception>

#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRaceDirector.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "player/SaveHandler.h"
#include "presentation/Language.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceHeadless.h"
#include "race/RaceReplayPlayer.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
using State = ChampionshipStatus::ChampionshipState;
using Ending = ChampionshipRaceDirector::HeatEnding;

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    return text;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

const char* EndingName(Ending ending) {
    switch (ending) {
        case Ending::Finished: return "finished";
        case Ending::Crashed: return "crashed";
        case Ending::OutOfTurns: return "out of turns";
        case Ending::Quit: return "quit";
        case Ending::None: break;
    }
    return "timeout";
}

void Describe(HeatOutcome& out, const ChampionshipRaceDirector& director) {
    out.ending = EndingName(director.GetHeatEnding());
    out.turns = director.turnsPerformed;
    out.laps = director.currentLap;
    out.steps = director.FixedStepCount();
    if (!director.HasRegisteredResult() || !director.currentEvent) return;
    const ChampionshipEvent& event = *director.currentEvent;
    out.heatTime = director.roundedLapTime;
    if (director.IsQualifyingHeat()) {
        out.eventTime = director.roundedLapTime;
        out.position = event.GetQualifyingPosition();
    } else {
        out.eventTime = event.GetDriverFinalResult(ChampionshipEvent::DRIVER_PLAYER);
        out.position = event.GetFinalPosition();
    }
}
}  // namespace

std::string HeatOutcome::ToJson() const {
    std::string json = "{\"course\":" + Quoted(course) + ",\"championship\":" + Quoted(heat.championshipId) +
                       ",\"event\":" + std::to_string(heat.eventNumber) + ",\"heat\":" + std::to_string(heat.heat) +
                       ",\"ending\":" + Quoted(ending);
    if (ending == "error") return json + ",\"error\":" + Quoted(error) + "}";
    if (heatTime >= 0.0f) json += ",\"heatTime\":" + Number(heatTime) + ",\"eventTime\":" + Number(eventTime);
    if (position > 0) json += ",\"position\":" + std::to_string(position);
    json += ",\"turns\":" + std::to_string(turns) + ",\"laps\":" + std::to_string(laps) + ",\"steps\":" + std::to_string(steps);
    return json + ",\"matchesRecording\":" + (matchesRecording ? "true" : "false") + "}";
}

bool ChampionshipHeatReplay::PrepareHeat(const ReplayHeat& heat, std::string& error) {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const auto championship = handler.GetChampionshipDataFromId(heat.championshipId);
    if (!championship) {
        error = "no championship '" + heat.championshipId + "'";
        return false;
    }
    if (!championship->GetCourseDataByNumber(heat.eventNumber)) {
        error = "championship " + heat.championshipId + " has no event " + std::to_string(heat.eventNumber);
        return false;
    }
    handler.SetRandom(std::make_unique<SeededChampionshipRandom>(DRAW_SEED));
    auto status = std::make_shared<ChampionshipStatus>(heat.championshipId);
    for (int n = 2; n <= heat.eventNumber; ++n) status->championshipEvents.push_back(std::make_shared<ChampionshipEvent>(n));
    status->currentEventNumber = heat.eventNumber;
    SaveData& record = SaveHandler::Instance().GetSaveData();
    record.championshipStatus = {status};
    ChampionshipEvent& event = *status->GetCurrentEvent();
    if (heat.heat > 1) {
        // The heats before this one were raced: the recorded qualifying time, or a slow one.
        event.GenerateDriverQualifyingResults(*championship);
        const float earlier = heat.qualifyingTime > 0.0f ? heat.qualifyingTime : event.GetOpponentWorstQualifyingTime() + 1.0f;
        event.RegisterQualHeat1Result(earlier);
        if (heat.heat > 2 && !heat.IsFinal()) event.RegisterQualHeat2Result(earlier);
    }
    status->currentState = heat.IsFinal() ? State::FinalHeat : static_cast<State>(heat.heat - 1);
    return true;
}

bool ChampionshipHeatReplay::LoadHeat(HeadlessRace& race, std::string& error) {
    const ChampionshipCourseData* course = ChampionshipHandler::Instance().GetCurrentChampionshipCourseData();
    if (!course) {
        error = "no championship event in progress";
        return false;
    }
    RaceDirectorSwitcher::Instance().SetChampionshipRace();
    return race.LoadScenes(SceneSwitcher::CHAMPIONSHIP_RACE_SCENE, course->scenePath, error);
}

HeatOutcome ChampionshipHeatReplay::Play(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps) {
    HeatOutcome out;
    out.course = replay.course;
    if (!replay.heat) {
        out.ending = "error";
        out.error = "the replay is not of a championship heat";
        return out;
    }
    out.heat = *replay.heat;
    if (!PrepareHeat(*replay.heat, out.error) || !LoadHeat(race, out.error)) {
        out.ending = "error";
        return out;
    }
    ReplayPlayback playback(replay);
    while (ChampionshipRaceDirector* director = ChampionshipRaceDirector::Instance()) {
        if (director->HasRegisteredResult() || director->FixedStepCount() >= maxSteps) break;
        const bool goOn = playback.ApplyDueInputs(*director);
        race.Simulate();
        if (!goOn) break;
    }
    const ChampionshipRaceDirector* director = ChampionshipRaceDirector::Instance();
    if (director) Describe(out, *director);
    if (playback.Quit() && (!director || !director->HasRegisteredResult())) out.ending = "quit";
    else if (!director) {
        out.ending = "error";
        out.error = "the race scene has no championship race director";
    }
    out.matchesRecording = ReplayEndingMatches(replay, out.ending, out.heatTime);
    return out;
}

int RunHeatReplayTool(const RaceReplay& replay) {
    HeadlessBackend backend;
    return RunHeatReplayTool(replay, backend);
}

int RunHeatReplayTool(const RaceReplay& replay, IBackend& backend) {
    Debug::SetQuietBelow(LogLevel::Warning);
    HeatOutcome out;
    try {
        HeadlessRace race(backend);
        Language::Instance().LoadLanguage();
        out = ChampionshipHeatReplay::Play(race, replay);
    } catch (const std::exception& e) {
        out.ending = "error";
        out.error = e.what();
    }
    std::printf("%s\n", out.ToJson().c_str());
    if (out.ending == "error") return 2;
    return out.matchesRecording ? 0 : 1;
}

}  // namespace arc
