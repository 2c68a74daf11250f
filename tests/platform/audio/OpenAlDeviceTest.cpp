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

// Loading before the first frame reads a file's headers only: nothing of the sound is kept until
// it first plays, and that first play decodes it once and sounds at once, from where it was asked
// to start.
TEST_F(OpenAlDeviceTest, AClipLoadedBeforeTheFirstFrameIsDecodedOnItsFirstPlayWhichSoundsAtOnce) {
    struct Case {
        const char* name;
        int channels, rate, bits;
        bool ogg;
    };
    for (const Case c : {Case{"mono.wav", 1, 44100, 16, false}, Case{"stereo8.wav", 2, 22050, 8, false},
                         Case{"effect.ogg", 1, 22050, 16, true}}) {
        SCOPED_TRACE(c.name);
        const int frames = c.rate / 4;
        const std::vector<uint8_t> wav = test::WavBytes(test::Tone(frames, c.channels, c.rate, 660), c.channels, c.rate, c.bits);
        const std::string path = folder.Path(c.name);
        if (c.ogg) {
            if (!test::CanEncodeOgg()) continue;
            test::WriteBytes(folder.Path("effect.wav"), wav);
            ASSERT_TRUE(test::EncodeOgg(folder.Path("effect.wav"), path));
        } else {
            test::WriteBytes(path, wav);
        }
        const size_t before = device->ClipBytes();
        const AudioClip clip = device->LoadClip(path);
        ASSERT_NE(clip.id, 0u);
        EXPECT_EQ(clip.samples, frames);
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.frequency, c.rate);
        EXPECT_EQ(device->ClipBytes(), before) << "nothing read before it plays";

        const VoiceId voice = device->Play(clip, VoiceParams{1.0f, 1.5f, true, frames / 2});
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(device->IsPlaying(voice));
        EXPECT_GE(Position(voice), frames / 2);
        EXPECT_TRUE(WaitFor([&] { return Position(voice) < frames / 2; })) << "looped from its start";
        const size_t decoded = static_cast<size_t>(frames * c.channels) * sizeof(int16_t);
        EXPECT_EQ(device->ClipBytes() - before, decoded) << "decoded once, whole, to 16 bits";
        device->Stop(voice);
        device->Stop(device->Play(clip, VoiceParams{}));
        EXPECT_EQ(device->ClipBytes() - before, decoded) << "decoded only the first time";
    }
}

// Once the frames run, a clip is loaded with a scene that loads: it is decoded then, and its
// first play (in the middle of a race) has nothing left to read.
TEST_F(OpenAlDeviceTest, AClipLoadedOnceTheFramesRunIsDecodedAsItLoads) {
    device->Update();
    const AudioClip early = device->LoadClip(folder.Path("tone.wav"));
    EXPECT_NE(early.id, 0u);
    EXPECT_EQ(device->ClipBytes(), 0u) << "in the first frame, before its drawing: still at its first play";
    device->Update();
    const int frames = RATE / 5;
    const std::string path = folder.Path("flag.wav");
    test::WriteBytes(path, test::WavBytes(test::Tone(frames, 2, RATE, 990), 2, RATE));
    const size_t before = device->ClipBytes();
    const AudioClip clip = device->LoadClip(path);
    ASSERT_NE(clip.id, 0u);
    EXPECT_EQ(clip.samples, frames);
    const size_t decoded = static_cast<size_t>(frames * 2) * sizeof(int16_t);
    EXPECT_EQ(device->ClipBytes() - before, decoded);
    const VoiceId voice = device->Play(clip, VoiceParams{});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(WaitFor([&] { return Position(voice) > 0; }));
    EXPECT_EQ(device->ClipBytes() - before, decoded);
}

// A file that spoils between loading and the first play (a damaged install) stays silent: one
// error in the log, and nothing else is kept or tried again.
TEST_F(OpenAlDeviceTest, AClipWhoseFileSpoiledBeforeItsFirstPlayStaysSilent) {
    int errors = 0;
    std::string logged;
    Debug::SetSink([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error) return;
        ++errors;
        logged += std::string(line);
    });
    const std::string path = folder.Path("spoiled.wav");
    std::vector<uint8_t> bytes = test::WavBytes(test::Tone(RATE / 10, 1, RATE, 440), 1, RATE);
    test::WriteBytes(path, bytes);
    const AudioClip clip = device->LoadClip(path);
    bytes.resize(bytes.size() / 2);
    test::WriteBytes(path, bytes);
    const size_t before = device->ClipBytes();
    const VoiceId first = device->Play(clip, VoiceParams{});
    const VoiceId second = device->Play(clip, VoiceParams{});
    Debug::SetSink(nullptr);
    EXPECT_NE(clip.id, 0u);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(errors, 1);
    EXPECT_NE(logged.find(path), std::string::npos) << logged;
    EXPECT_EQ(device->ClipBytes(), before);
    EXPECT_NE(device->Play(tone, VoiceParams{}), 0u) << "other clips play on";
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

// Music-length OGG files are streamed: only their compressed bytes stay loaded, and a voice
// decodes them as it plays, looping across the end and ending where it should.
TEST_F(OpenAlDeviceTest, ALongOggClipStreamsLoopsAcrossItsEndAndPlaysOutWhenItDoesNotLoop) {
    if (!test::CanEncodeOgg()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    constexpr int MUSIC_RATE = 22050;
    const int frames = MUSIC_RATE * (OpenAlAudioDevice::STREAM_SECONDS + 1);
    const std::string wav = folder.Path("music.wav"), ogg = folder.Path("music.ogg");
    test::WriteBytes(wav, test::WavBytes(test::Tone(frames, 2, MUSIC_RATE, 440), 2, MUSIC_RATE));
    ASSERT_TRUE(test::EncodeOgg(wav, ogg));
    device->Update();
    device->Update();  // music waits for its first play even once the frames run
    const size_t before = device->ClipBytes();
    const AudioClip music = device->LoadClip(ogg);
    ASSERT_NE(music.id, 0u);
    EXPECT_EQ(music.channels, 2);
    EXPECT_NEAR(music.samples, frames, 64);
    EXPECT_EQ(device->ClipBytes(), before) << "nothing kept before it plays";

    const auto pump = [&](auto condition) {
        return WaitFor([&] {
            device->Update();
            return condition();
        });
    };
    const VoiceId looping = device->Play(music, VoiceParams{1.0f, 1.0f, true, music.samples - MUSIC_RATE / 10});
    ASSERT_NE(looping, 0u);
    EXPECT_EQ(device->ClipBytes() - before, test::ReadBytes(ogg).size()) << "kept compressed, not decoded";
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

// In a browser the output opens only once the first frame is drawn, or at the first play when a
// sound is asked for sooner; loading a clip needs no output, and a mute set before holds after.
TEST(OpenAlOpeningLaterTest, TheOutputOpensAfterTheFirstFrameOrAtTheFirstPlay) {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    test::ScratchFolder folder;
    const std::string path = folder.Path("click.wav");
    test::WriteBytes(path, test::WavBytes(test::Tone(4410, 1, 44100, 1200), 1, 44100));
    {
        const auto device = OpenAlAudioDevice::CreateOpeningLater();
        device->SetMasterMute(true);
        const AudioClip clip = device->LoadClip(path);
        EXPECT_NE(clip.id, 0u);
        EXPECT_EQ(clip.samples, 4410);
        device->Update();  // the first frame, before its drawing
        EXPECT_EQ(device->DeviceName(), "");
        device->Update();
        if (device->DeviceName().empty()) GTEST_SKIP() << "no OpenAL output";
        ALfloat gain = 1.0f;
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_EQ(gain, 0.0f) << "muted before it opened";
        const VoiceId voice = device->Play(clip, VoiceParams{});
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(WaitFor([&] { return device->SamplePosition(voice) > 0; }));
    }
    const auto device = OpenAlAudioDevice::CreateOpeningLater();
    const AudioClip clip = device->LoadClip(path);
    const VoiceId voice = device->Play(clip, VoiceParams{});
    EXPECT_NE(device->DeviceName(), "");
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(WaitFor([&] { return device->SamplePosition(voice) > 0; }));
}

}  // namespace
}  // namespace arc

#else
TEST(OpenAlDeviceTest, NeedsTheOpenAlLibrary) { GTEST_SKIP() << "built without arc_openal"; }
#endif
