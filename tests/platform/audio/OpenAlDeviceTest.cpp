/*
 * Plays a generated tone through a real OpenAL device and judges the voices by playing state and
 * sample position. For each test the fixture opens a device, writes the tone as a WAV file and
 * loads it, and skips the test when no device opens. Mixing runs in real time, so tests poll for a
 * change and sleep to show that a position stands still.
 */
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
    // The condition is tested before the deadline, so it gets at least one try.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class OpenAlDeviceTest : public ::testing::Test {
protected:
    // The variable has to be set before the first device opens; the last argument 0 keeps a value
    // that is already there.
    static void SetUpTestSuite() {
        // Tests stay silent: OpenAL Soft's output to nowhere, unless the runner names a driver.
        ::setenv("ALSOFT_DRIVERS", "null", 0);
    }
    void SetUp() override {
        std::string whyNot;
        device = OpenAlAudioDevice::Create(whyNot);
        // The skip returns from SetUp, and the test body does not run either, so no test meets a
        // null device.
        if (!device) GTEST_SKIP() << "no OpenAL output: " << whyNot;
        const std::string path = folder.Path("tone.wav");
        // 44100 * 3 / 10 gives 13230 frames, multiplied first so that nothing is lost to integer
        // division.
        test::WriteBytes(path, test::WavBytes(test::Tone(RATE * 3 / 10, 1, RATE, 880), 1, RATE));
        tone = device->LoadClip(path);
    }
    int Position(VoiceId v) { return device->SamplePosition(v); }

    static constexpr int RATE = 44100;
    // Declared before the device, so it is destroyed after it and the files outlast the device.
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
    // From sample 10000 only 3230 of 13230 are left, about 73 ms, so the voice loops to outlive
    // the pause and the waits.
    const VoiceId voice = device->Play(tone, VoiceParams{1.0f, 1.0f, true, 10000});
    EXPECT_GE(Position(voice), 10000);
    device->Pause(voice);
    const int held = Position(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Position(voice), held);
    EXPECT_TRUE(device->IsPlaying(voice)) << "paused counts as playing";
    device->Resume(voice);
    // Tested with != because a looping position can wrap round to below the held one.
    EXPECT_TRUE(WaitFor([&] { return Position(voice) != held; }));
}

TEST_F(OpenAlDeviceTest, PausingEverythingResumesExactlyTheVoicesThatWereSounding) {
    const VoiceId sounding = device->Play(tone, VoiceParams{1.0f, 1.0f, true, 0});
    const VoiceId paused = device->Play(tone, VoiceParams{1.0f, 1.0f, true, 5000});
    // Paused on its own first, so that PauseAll(false) has a voice it must leave alone.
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
    // The list still holds the voice that gave way, so Stop also receives an id that no longer
    // plays.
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
    // The sink refers to the local string, so it must be removed before the test returns.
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
