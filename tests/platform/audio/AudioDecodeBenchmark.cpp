// How long a music track takes to decode: loads happen on the game thread, between frames.
#include <benchmark/benchmark.h>

#include "SoundFiles.h"
#include "platform/AudioDecode.h"

namespace arc {
namespace {

constexpr int RATE = 44100;
constexpr int SECONDS = 70;

// A 70-second stereo track: a chord, so the encoder has real work, at the game's music quality.
std::vector<uint8_t> MusicFile(bool ogg) {
    std::vector<int16_t> track = test::Tone(RATE * SECONDS, 2, RATE, 220.0, 0.25);
    const std::vector<int16_t> fifth = test::Tone(RATE * SECONDS, 2, RATE, 330.0, 0.2);
    for (size_t i = 0; i < track.size(); ++i) track[i] = static_cast<int16_t>(track[i] + fifth[i]);
    const std::vector<uint8_t> wav = test::WavBytes(track, 2, RATE);
    if (!ogg) return wav;
    static test::ScratchFolder folder;
    test::WriteBytes(folder.Path("music.wav"), wav);
    if (!test::EncodeOgg(folder.Path("music.wav"), folder.Path("music.ogg"), 1)) return {};
    return test::ReadBytes(folder.Path("music.ogg"));
}

void DecodeMusic(benchmark::State& state, bool ogg) {
    const std::vector<uint8_t> file = MusicFile(ogg);
    if (file.empty()) {
        state.SkipWithError("oggenc (vorbis-tools) is not installed");
        return;
    }
    for (auto _ : state) {
        DecodedAudio sound = DecodeAudio(file.data(), file.size());
        benchmark::DoNotOptimize(sound.samples.data());
    }
    state.counters["file_kB"] = static_cast<double>(file.size()) / 1024.0;
}

void BM_DecodeSeventySecondsOfStereoOgg(benchmark::State& state) { DecodeMusic(state, true); }
void BM_DecodeSeventySecondsOfStereoWav(benchmark::State& state) { DecodeMusic(state, false); }
BENCHMARK(BM_DecodeSeventySecondsOfStereoOgg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSeventySecondsOfStereoWav)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arc
