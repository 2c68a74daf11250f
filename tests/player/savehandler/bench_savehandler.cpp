// What one SaveHandler::Save() costs a frame for the record of a long-played game: serializing
// the whole record, writing it and flushing it to disk. Run on the disk the game would use
// (the temporary folder here) for the real cost of the flushes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/services/FakeGameServices.h"
#include "player/SaveHandler.h"

namespace arc {
namespace {

// Every course raced with both records, a long championship history, busy ticket queues.
void FillLongPlayedGame(SaveData& d, int championships) {
    d.courseStatistics.clear();
    for (int c = 0; c < 40; c++) {
        auto course = std::make_shared<CourseStatistics>("Course " + std::to_string(c + 1));
        auto lap = std::make_shared<CourseLapStatistics>(40.25f + static_cast<float>(c), 12, 3);
        course->fastestTime.push_back(lap);
        course->fewestTurns.push_back(std::make_shared<CourseLapStatistics>(45.5f, 9, 2));
        for (int ch = 1; ch <= 5; ch++) course->clearedChallenges.push_back("COURSE_" + std::to_string(c + 1) + "_CHALLENGE_" + std::to_string(ch));
        d.courseStatistics.push_back(course);
    }
    d.championshipHistory.clear();
    for (int h = 0; h < championships; h++) {
        auto history = std::make_shared<ChampionshipHistory>();
        history->championshipId = std::to_string(h % 2 + 1);
        for (int e = 1; e <= 8; e++) {
            auto event = std::make_shared<ChampionshipEvent>(e);
            event->isCompleted = true;
            for (int driver = 0; driver < 8; driver++) {
                event->driversQualifyingResults.push_back(std::make_shared<DriverResult>("DRIVER_" + std::to_string(driver), 30.5f + static_cast<float>(driver)));
                event->driversFinalResults.push_back(std::make_shared<DriverResult>("DRIVER_" + std::to_string(driver), 60.5f + static_cast<float>(driver)));
            }
            history->championshipEvents.push_back(event);
        }
        d.championshipHistory.push_back(history);
    }
    for (int day = 0; day < 365; day++) d.rewardGivenDates.push_back(240101 + day);
}

void BM_Save(benchmark::State& state) {
    const std::string folder = (std::filesystem::temp_directory_path() / "arc-bench-savehandler").string();
    std::filesystem::remove_all(folder);
    Storage::SetPersistentDataPath(folder);
    Debug::SetQuietBelow(LogLevel::Error);
    GameServices::SetInstance(std::make_shared<FakeGameServices>());
    SaveHandler::Reset();
    SaveHandler& handler = SaveHandler::Instance();
    handler.InitLoad();
    FillLongPlayedGame(handler.GetSaveData(), static_cast<int>(state.range(0)));
    handler.Save();
    for (auto _ : state) {
        handler.GetSaveData().coinsCount++;
        handler.Save();
    }
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(folder + "/gamesave"));
    SaveHandler::Reset();
    GameServices::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Save)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The part of a save that does not touch the disk.
void BM_Serialize(benchmark::State& state) {
    SaveData record;
    FillLongPlayedGame(record, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(record.Serialize());
}
BENCHMARK(BM_Serialize)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arc

BENCHMARK_MAIN();
