#include "server/ScoreVerifier.h"

#include <chrono>
#include <exception>

#include "GameSetup.h"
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
        boards[course->leaderboardId] = Board{course->leaderboardId, Board::Kind::Course, *course->name, course->maxTurns};
    }
}

const Board* ScoreVerifier::FindBoard(const std::string& id) const {
    const auto it = boards.find(id);
    return it == boards.end() ? nullptr : &it->second;
}

Verdict ScoreVerifier::Verify(const Board& board, const ScoreClaim& claim) {
    Verdict refused;
    if (board.kind != Board::Kind::Course) {
        refused.reason = "this board takes no scores from a single replay";
        return refused;
    }
    if (claim.replay.size() > MAX_REPLAY_BYTES) {
        refused.reason = "the replay is larger than 64 KiB";
        return refused;
    }
    if (waiting.fetch_add(1) >= maxWaiting) {
        waiting.fetch_sub(1);
        return Verdict{Verdict::Result::Busy, "the server is busy verifying other races; send it again later", 0, 0};
    }
    std::lock_guard<std::mutex> lock(raceMutex);
    const auto start = std::chrono::steady_clock::now();
    Verdict verdict;
    try {
        verdict = PlayAndCompare(board, claim);
    } catch (const std::exception& e) {
        verdict = Verdict{Verdict::Result::Refused, std::string("the replay cannot be played: ") + e.what(), 0, 0};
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

}  // namespace arc::server
