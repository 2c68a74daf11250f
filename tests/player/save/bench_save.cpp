// Writing and reading the save record of a long-played game: 40 courses with records, 10
// archived championships of 8 events with 7 drivers each. Every change of progress rewrites the
// whole file, so writing must stay well under a frame (goal: at most 1 ms, under 64 KB).
#include <benchmark/benchmark.h>

#include "SampleRecords.h"
#include "player/save/SaveData.h"

namespace {

const arc::SaveData& Record() {
    static const arc::SaveData RECORD = arc::test::LargeRecord(40, 10, 8, 7);
    return RECORD;
}

void SerializeLargeRecord(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = Record().Serialize();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["fileBytes"] = static_cast<double>(bytes);
}
BENCHMARK(SerializeLargeRecord)->Unit(benchmark::kMicrosecond);

void LoadLargeRecord(benchmark::State& state) {
    std::vector<uint8_t> file = Record().Serialize();
    for (auto _ : state) {
        arc::SaveData data;
        arc::SaveLoadReport report = data.Load(file);
        benchmark::DoNotOptimize(report.valuesRead);
    }
    state.counters["fileBytes"] = static_cast<double>(file.size());
}
BENCHMARK(LoadLargeRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
