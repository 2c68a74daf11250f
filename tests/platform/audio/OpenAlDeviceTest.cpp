#include <gtest/gtest.h>

#if defined(ARC_HAVE_OPENAL)
#include <chrono>
#include <cstdlib>
#include <thread>

#include "SoundFiles.h"
#include "platform/Log.h"
#include "platform/openal/OpenAlAudioDevice.h"

namespace arc {
namespace {

// OpenAL mixes on its own thread in real time: wait (a bounded while) for what must come.
template <class Condition>
bool WaitFor(Condition condition, double seconds = 3.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class OpenAlDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Tests stay silent: OpenAL Soft's output to nowhere, unless the runner names a driver.
        ::setenv("ALSOFT_DRIVERS", "null", 0);
    }
    void SetUp() override {
        std::string whyNot;
        device = OpenAlAudioDevice::Create(whyNot);
        if (!device) GTEST_SKIP() << "no OpenAL output: " << whyNot;
        const std::string path = folder.Path("tone.wav");
        test::WriteBytes(path, test::WavBytes(test::Tone(RATE * 3 / 10, 1, RATE, 880), 1, RATE));
        tone = device->LoadClip(path);
    }
    int Position(VoiceId v) { return device->SamplePosition(v); }

    static constexpr int RATE = 44100;
    test::ScratchFolder folder;
    std::unique_ptr<OpenAlAudioDevice> device;
    AudioClip tone;  // 0.3 s
};

TEST_F(OpenAlDeviceTest, AShortTonePlaysToItsEndAndItsVoiceIsFreed) {
    ASSERT_NE(tone.id, 0u);
    EXPECT_EQ(tone.samples, RATE * 3 / 10);
    EXPECT_EQ(tone.frequency, RATE);
    const VoiceId voice = device->Play(tone, VoiceParams{});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_TRUE(WaitFor([&] { return Position(voice) > 0; }));
    EXPECT_TRUE(WaitFor([&] { return !device->IsPlaying(voice); }));
    device->Update();
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_EQ(Position(voice), 0);
}

TEST_F(OpenAlDeviceTest, AVoiceStartsAtItsSampleAndHoldsItsPositionWhilePaused) {
    const VoiceId voice = device->Play(tone, VoiceParams{1.0f, 1.0f, true, 10000});
    EXPECT_GE(Position(voice), 10000);
    device->Pause(voice);
    const int held = Position(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Position(voice), held);
    EXPECT_TRUE(device->IsPlaying(voice)) << "paused counts as playing";
    device->Resume(voice);
    EXPECT_TRUE(WaitFor([&] { return Position(voice) != held; }));
}

// Music-length OGG files are streamed: only their compressed bytes stay loaded, and a voice
// decodes them as it plays, looping across the end and ending where it should.
TEST_F(OpenAlDeviceTest, ALongOggClipStreamsLoopsAcrossItsEndAndPlaysOutWhenItDoesNotLoop) {
    if (!test::CanEncodeOgg()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    constexpr int MUSIC_RATE = 22050;
    const int frames = MUSIC_RATE * (OpenAlAudioDevice::STREAM_SECONDS + 1);
    const std::string wav = folder.Path("music.wav"), ogg = folder.Path("music.ogg");
    test::WriteBytes(wav, test::WavBytes(test::Tone(frames, 2, MUSIC_RATE, 440), 2, MUSIC_RATE));
    ASSERT_TRUE(test::EncodeOgg(wav, ogg));
    const size_t before = device->ClipBytes();
    const AudioClip music = device->LoadClip(ogg);
    ASSERT_NE(music.id, 0u);
    EXPECT_EQ(music.channels, 2);
    EXPECT_NEAR(music.samples, frames, 64);
    EXPECT_LT(device->ClipBytes() - before, static_cast<size_t>(frames)) << "kept compressed, not decoded (4 bytes a frame)";

    const auto pump = [&](auto condition) {
        return WaitFor([&] {
            device->Update();
            return condition();
        });
    };
    const VoiceId looping = device->Play(music, VoiceParams{1.0f, 1.0f, true, music.samples - MUSIC_RATE / 10});
    ASSERT_NE(looping, 0u);
    EXPECT_GE(Position(looping), music.samples - MUSIC_RATE / 10);
    EXPECT_TRUE(pump([&] { return Position(looping) > 0 && Position(looping) < MUSIC_RATE; })) << "went on from the start";
    EXPECT_TRUE(device->IsPlaying(looping));
    device->Pause(looping);
    const int held = Position(looping);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    device->Update();
    EXPECT_EQ(Position(looping), held);
    device->Stop(looping);

    const VoiceId once = device->Play(music, VoiceParams{1.0f, 1.0f, false, music.samples - MUSIC_RATE / 5});
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(pump([&] { return !device->IsPlaying(once); })) << "played out";
    EXPECT_EQ(device->Play(music, VoiceParams{1.0f, 1.0f, false, music.samples + 10}), 0u) << "starts past its end";
}

TEST_F(OpenAlDeviceTest, PausingEverythingResumesExactlyTheVoicesThatWereSounding) {
    const VoiceId sounding = device->Play(tone, VoiceParams{1.0f, 1.0f, true, 0});
    const VoiceId paused = device->Play(tone, VoiceParams{1.0f, 1.0f, true, 5000});
    device->Pause(paused);
    const int pausedAt = Position(paused);
    device->PauseAll(true);
    const int held = Position(sounding);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Position(sounding), held);
    device->PauseAll(false);
    EXPECT_TRUE(WaitFor([&] { return Position(sounding) != held; }));
    EXPECT_EQ(Position(paused), pausedAt);
}

TEST_F(OpenAlDeviceTest, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < OpenAlAudioDevice::VOICE_COUNT; ++i) voices.push_back(device->Play(tone, VoiceParams{}));
    const VoiceId extra = device->Play(tone, VoiceParams{});
    EXPECT_NE(extra, 0u);
    EXPECT_FALSE(device->IsPlaying(voices.front()));
    for (VoiceId v : voices) device->Stop(v);
    device->Stop(extra);
    for (int i = 0; i < OpenAlAudioDevice::VOICE_COUNT; ++i) device->Play(tone, VoiceParams{1.0f, 1.0f, true, 0});
    EXPECT_EQ(device->Play(tone, VoiceParams{}), 0u) << "looping voices are never cut off";
}

TEST_F(OpenAlDeviceTest, ABadFileGivesAnEmptyClipAndAnErrorInTheLog) {
    std::string logged;
    Debug::SetSink([&logged](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) logged += std::string(line);
    });
    const std::string path = folder.Path("broken.ogg");
    test::WriteBytes(path, {'O', 'g', 'g', 'S', 1, 2, 3});
    const AudioClip broken = device->LoadClip(path);
    Debug::SetSink(nullptr);
    EXPECT_EQ(broken.id, 0u);
    EXPECT_NE(logged.find(path), std::string::npos) << logged;
    EXPECT_EQ(device->Play(broken, VoiceParams{}), 0u);
}

}  // namespace
}  // namespace arc

#else
TEST(OpenAlDeviceTest, NeedsTheOpenAlLibrary) { GTEST_SKIP() << "built without arc_openal"; }
#endif
