#include "server/ScoreVerifier.h"

#include <chrono>
#include <exception>

#include "GameSetup.h"
#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatProofs.h"
#include "championship/ChampionshipHeatReplay.h"
#include "player/save/ChampionshipEvent.h"
#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "presentation/Language.h"
#include "presentation/UtilHelper.h"
#include "race/RaceHeadless.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"

namespace arc::server {

ScoreVerifier::ScoreVerifier(int maxWaiting) : maxWaiting(maxWaiting) {
    Resources::SetFolders(GameSetup::ResourceFolder(), GameSetup::AssetFolder());
    GameSetup::RegisterComponents();
    Language::Instance().LoadLanguage();
    for (const auto& course : CourseHandler::Instance().GetAllCourseData()) {
        if (!course->HasLeaderboard() || !course->name) continue;
        boards[course->leaderboardId] = Board{course->leaderboardId, Board::Kind::Course, *course->name, course->maxTurns, ""};
    }
    for (const auto& championship : ChampionshipHandler::Instance().GetChampionshipDataList()) {
        const std::string& id = championship->GetLeaderboardId();
        if (id.empty() || championship->GetNumberOfCourses() < 1 ||
            static_cast<size_t>(championship->GetNumberOfCourses()) > ChampionshipHeatProofs::MAX_EVENTS)
            continue;
        boards[id] = Board{id, Board::Kind::Championship, "", 0, championship->GetId()};
    }
}

const Board* ScoreVerifier::FindBoard(const std::string& id) const {
    const auto it = boards.find(id);
    return it == boards.end() ? nullptr : &it->second;
}

Verdict ScoreVerifier::Verify(const Board& board, const ScoreClaim& claim) {
    Verdict refused;
    const bool championship = board.kind == Board::Kind::Championship;
    if (championship != !claim.heats.empty()) {
        refused.reason = championship ? "a championship total is taken only with the replays of its heats"
                                      : "this board takes one lap's replay, not heats";
        return refused;
    }
    size_t bytes = claim.replay.size();
    for (const std::string& heat : claim.heats) bytes += heat.size();
    if (claim.replay.size() > MAX_REPLAY_BYTES || claim.heats.size() > ChampionshipHeatProofs::MAX_HEATS ||
        bytes > ChampionshipHeatProofs::MAX_HEATS * ChampionshipHeatProofs::MAX_HEAT_BYTES) {
        refused.reason = "the replay is larger than 64 KiB";
        return refused;
    }
    if (waiting.fetch_add(1) >= maxWaiting) {
        waiting.fetch_sub(1);
        return Verdict{Verdict::Result::Busy, "the server is busy verifying other races; send it again later", 0, 0, 0, {}};
    }
    std::lock_guard<std::mutex> lock(raceMutex);
    const auto start = std::chrono::steady_clock::now();
    Verdict verdict;
    try {
        verdict = championship ? PlayChampionship(board, claim) : PlayAndCompare(board, claim);
    } catch (const std::exception& e) {
        verdict = Verdict{Verdict::Result::Refused, std::string("the replay cannot be played: ") + e.what(), 0, 0, 0, {}};
    }
    verdict.microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    waiting.fetch_sub(1);
    return verdict;
}

Verdict ScoreVerifier::PlayAndCompare(const Board& board, const ScoreClaim& claim) {
    Verdict v;
    const RaceReplay replay = RaceReplay::Parse(claim.replay, "replay");
    if (replay.events.size() > MAX_REPLAY_EVENTS) {
        v.reason = "the replay has too many events";
        return v;
    }
    if (replay.course != board.course) {
        v.reason = "the replay is of another course (" + replay.course.substr(0, 64) + ")";
        return v;
    }
    const ReplayEvent* end = replay.Ending();
    if (!end || end->kind != ReplayEvent::Kind::Finish) {
        v.reason = "the replay does not end at the finish line";
        return v;
    }
    ReplayOutcome out;
    {
        // The race's own log lines are not the server's.
        Debug::SetQuietBelow(LogLevel::Error);
        HeadlessRace race(HeadlessRace::Sandbox::Full);
        out = RaceReplayPlayer::Play(race, replay);
    }
    v.steps = out.steps;
    if (out.ending != "finished") {
        v.reason = "the replay does not finish the course (it ends " + out.ending + ")";
        return v;
    }
    if (!out.matchesRecording) {
        v.reason = "the replay does not drive the lap it recorded";
        return v;
    }
    // The score as the game reports it.
    const int64_t score = UtilHelper::RaceTimeToLeaderboardValue(out.lapTime);
    if (score != claim.score || out.turns != claim.turns || out.flags != claim.flags) {
        v.reason = "the replay drives " + std::to_string(score) + " ms with " + std::to_string(out.turns) + " turns and " +
                   std::to_string(out.flags) + " flags, not the score sent";
        return v;
    }
    if (board.maxTurns > 0 && out.turns > board.maxTurns) {
        v.reason = "the lap uses more turns than the course allows";
        return v;
    }
    v.result = Verdict::Result::Accepted;
    return v;
}

namespace {
struct EventHeats {
    std::optional<RaceReplay> qualifying;
    std::optional<RaceReplay> final;
};

std::string Ms(float seconds) { return std::to_string(UtilHelper::RaceTimeToLeaderboardValue(seconds)) + " ms"; }
}  // namespace

Verdict ScoreVerifier::PlayChampionship(const Board& board, const ScoreClaim& claim) {
    Verdict v;
    const auto championship = ChampionshipHandler::Instance().GetChampionshipDataFromId(board.championship);
    if (!championship) {
        v.reason = "the board's championship is not in this game's catalogue";
        return v;
    }
    const size_t events = static_cast<size_t>(championship->GetNumberOfCourses());
    if (claim.heats.size() != 2 * events) {
        v.reason = "a total of " + std::to_string(events) + " events is proved by " + std::to_string(2 * events) +
                   " heats (each event's best qualifying heat and its final), not " + std::to_string(claim.heats.size());
        return v;
    }
    // Which heat is which, from the heats' own headers, against the catalogue.
    std::vector<EventHeats> byEvent(events);
    for (size_t i = 0; i < claim.heats.size(); ++i) {
        const std::string name = "heat " + std::to_string(i + 1);
        RaceReplay replay = RaceReplay::Parse(claim.heats[i], name);
        if (replay.events.size() > MAX_REPLAY_EVENTS) {
            v.reason = name + " has too many events";
            return v;
        }
        if (!replay.heat || replay.heat->championshipId != championship->GetId()) {
            v.reason = name + " is not a heat of this championship";
            return v;
        }
        const ChampionshipCourseData* course = championship->GetCourseDataByNumber(replay.heat->eventNumber);
        if (!course || replay.heat->eventNumber < 1 || static_cast<size_t>(replay.heat->eventNumber) > events ||
            replay.course != course->id) {
            v.reason = name + " is not of its event's course";
            return v;
        }
        if (!ChampionshipHeatProofs::RecordedFinish(replay)) {
            v.reason = name + " does not end at the finish line";
            return v;
        }
        std::optional<RaceReplay>& slot =
            replay.heat->IsFinal() ? byEvent[replay.heat->eventNumber - 1].final : byEvent[replay.heat->eventNumber - 1].qualifying;
        if (slot) {
            v.reason = "event " + std::to_string(replay.heat->eventNumber) + " has two " +
                       (replay.heat->IsFinal() ? "finals" : "qualifying heats");
            return v;
        }
        slot = std::move(replay);
    }
    // What the heats claim must add up to the score before any of them is driven.
    std::vector<std::pair<float, float>> recorded;
    for (size_t n = 0; n < events; ++n) {
        const EventHeats& heats = byEvent[n];
        if (!heats.qualifying || !heats.final) {
            v.reason = "event " + std::to_string(n + 1) + " lacks its " + (heats.final ? "qualifying heat" : "final");
            return v;
        }
        const float qualifying = *ChampionshipHeatProofs::RecordedFinish(*heats.qualifying);
        if (ChampionshipEvent::RoundTime(qualifying) != heats.final->heat->qualifyingTime) {
            v.reason = "the final of event " + std::to_string(n + 1) + " did not start at that qualifying time";
            return v;
        }
        recorded.emplace_back(qualifying, *ChampionshipHeatProofs::RecordedFinish(*heats.final));
    }
    const int64_t claimedByHeats = UtilHelper::RaceTimeToLeaderboardValue(ChampionshipHeatProofs::TotalTime(recorded));
    if (claimedByHeats != claim.score) {
        v.reason = "the heats add up to " + std::to_string(claimedByHeats) + " ms, not the score sent";
        return v;
    }
    // Every heat through the real championship race; the total from what they drove.
    std::vector<std::pair<float, float>> driven;
    Debug::SetQuietBelow(LogLevel::Error);
    for (size_t n = 0; n < events; ++n) {
        float times[2] = {0.0f, 0.0f};
        for (const bool final : {false, true}) {
            const RaceReplay& replay = final ? *byEvent[n].final : *byEvent[n].qualifying;
            HeatOutcome out;
            {
                HeadlessRace race(HeadlessRace::Sandbox::Full);
                out = ChampionshipHeatReplay::Play(race, replay);
            }
            v.steps += out.steps;
            v.turns += out.turns;
            const std::string what = std::string(final ? "the final" : "the qualifying heat") + " of event " + std::to_string(n + 1);
            if (out.ending != "finished") {
                v.reason = what + " does not finish (it ends " + out.ending + ")";
                return v;
            }
            if (!out.matchesRecording) {
                v.reason = what + " does not drive the heat it recorded";
                return v;
            }
            times[final ? 1 : 0] = out.heatTime;
            v.heats.push_back({static_cast<int64_t>(n + 1), replay.heat->heat, UtilHelper::RaceTimeToLeaderboardValue(out.heatTime),
                               out.turns});
        }
        driven.emplace_back(times[0], times[1]);
    }
    const float total = ChampionshipHeatProofs::TotalTime(driven);
    if (UtilHelper::RaceTimeToLeaderboardValue(total) != claim.score) {
        v.reason = "the heats drive " + Ms(total) + ", not the score sent";
        return v;
    }
    v.result = Verdict::Result::Accepted;
    return v;
}

}  // namespace arc::server
