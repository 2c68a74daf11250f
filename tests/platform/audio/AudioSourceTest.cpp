/*
 * Drives an audio channel against a device that records its calls and keeps virtual voices, so
 * starts, volumes and positions can be checked without sound. A channel has one main voice,
 * started by Play or after a delay, and a limited set of one-shots beside it. Voices and delays
 * move on only as the tests run frames. Volume, pitch, mute and pause act on the channel as a
 * whole, while Stop ends just the main voice.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../TestWorld.h"
#include "SoundFiles.h"
#include "platform/AudioSource.h"
#include "platform/SceneLibrary.h"
#include "platform/headless/RecordingAudioDevice.h"

namespace arc {
namespace {

using Kind = AudioCall::Kind;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device has to be in place before the channel exists and starts to use it.
        t.backend.SetAudioDevice(&audio);
        t.world().CreateScene("S");
        channel = t.world().CreateObject("AudioHandler")->AddComponent<AudioSource>();
        t.Frame(0.0f);  // the channel joins the frame updates
        // The tests count calls from zero, without what the setup caused.
        audio.calls.clear();
    }
    // Real seconds of frames, 0.1 s each.
    void Seconds(double seconds) { t.Frames(static_cast<int>(seconds * 10.0 + 0.5), 0.1f); }
    // The result refers into the recorded calls, or to a blank static call if nothing has been
    // played.
    const AudioCall& LastPlay() const {
        static AudioCall none;
        for (auto it = audio.calls.rbegin(); it != audio.calls.rend(); ++it)
            if (it->kind == Kind::Play) return *it;
        return none;
    }
    // -1 marks a voice that is gone, which sets it apart from a muted one at 0.
    float VolumeOf(VoiceId v) const { return audio.Find(v) ? audio.Find(v)->params.volume : -1.0f; }
    float PitchOf(VoiceId v) const { return audio.Find(v) ? audio.Find(v)->params.pitch : -1.0f; }

    RecordingAudioDevice audio;  // declared first: outlives the engine and its channels
    test::TestEngine t;
    AudioSource* channel = nullptr;
    const AudioClip music{"music", 1, 44100 * 60, 44100, 2};
    const AudioClip click{"click", 2, 4410, 44100, 1};  // a tenth of a second
};

TEST_F(AudioSourceTest, OverlappingOneShotsAllSoundAndAreForgottenWhenTheyEnd) {
    channel->PlayOneShot(&click);
    t.Frame(0.05f);
    channel->PlayOneShot(&click);
    EXPECT_EQ(audio.LiveVoices().size(), 2u);
    EXPECT_EQ(channel->OneShotCount(), 2);
    EXPECT_FALSE(channel->IsPlaying()) << "one-shots are not the channel's main voice";
    // Longer than the 0.1 s click, so both one-shots have run out and been dropped.
    Seconds(0.3);
    EXPECT_TRUE(audio.LiveVoices().empty());
    EXPECT_EQ(channel->OneShotCount(), 0);
}

TEST_F(AudioSourceTest, OneOneShotTooManyEndsTheOldest) {
    // The <= makes one play more than the limit.
    for (int i = 0; i <= AudioSource::MAX_ONE_SHOTS; ++i) channel->PlayOneShot(&click);
    const VoiceId first = audio.CallsOf(Kind::Play).front().voice;
    EXPECT_EQ(audio.LiveVoices().size(), static_cast<size_t>(AudioSource::MAX_ONE_SHOTS));
    EXPECT_FALSE(audio.Find(first));
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheMainVoiceAndLeavesOneShotsAlone) {
    channel->clip = &music;
    channel->Play();
    const VoiceId first = channel->MainVoice();
    channel->PlayOneShot(&click);
    t.Frame(0.05f);
    channel->Play();
    EXPECT_FALSE(audio.Find(first));
    ASSERT_TRUE(audio.Find(channel->MainVoice()));
    // Position 0 under a new voice id: the clip starts over in a fresh voice, and the old one is
    // gone.
    EXPECT_EQ(audio.Find(channel->MainVoice())->position, 0);
    EXPECT_EQ(audio.LiveVoices().size(), 2u) << "the new main voice and the one-shot";
}

TEST_F(AudioSourceTest, StopEndsTheMainVoiceOnly) {
    channel->clip = &music;
    channel->Play();
    channel->PlayOneShot(&click);
    channel->Stop();
    EXPECT_FALSE(channel->IsPlaying());
    // 0 is the id for no voice.
    EXPECT_EQ(channel->MainVoice(), 0u);
    EXPECT_EQ(audio.LiveVoices().size(), 1u);
    EXPECT_EQ(audio.Find(audio.LiveVoices()[0])->clip, "click");
}

TEST_F(AudioSourceTest, PitchAppliesToTheWholeChannelAtOnce) {
    channel->clip = &music;
    channel->SetPitch(1.2f);
    channel->Play();
    channel->PlayOneShot(&click);
    // Voices started later take the pitch that was set before them; the check below covers voices
    // already sounding.
    for (const AudioCall& play : audio.CallsOf(Kind::Play)) EXPECT_FLOAT_EQ(play.params.pitch, 1.2f);
    channel->SetPitch(0.9f);
    for (VoiceId v : audio.LiveVoices()) EXPECT_FLOAT_EQ(PitchOf(v), 0.9f);
}

TEST_F(AudioSourceTest, MuteSilencesEveryVoiceUntilUnmutedAndKeepsTheVolumes) {
    channel->clip = &music;
    channel->SetVolume(0.8f);
    channel->SetMute(true);
    channel->Play();
    channel->PlayOneShot(&click, 0.5f);
    const VoiceId oneShot = audio.CallsOf(Kind::Play).back().voice;
    EXPECT_FLOAT_EQ(VolumeOf(channel->MainVoice()), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(oneShot), 0.0f);
    channel->SetMute(false);
    EXPECT_FLOAT_EQ(VolumeOf(channel->MainVoice()), 0.8f);
    // A one-shot sounds at the channel's volume times its own: 0.8 * 0.5 = 0.4, and 0.5 * 0.5 =
    // 0.25 once the channel is turned down. Its own factor therefore has to be kept while the
    // voice lives.
    EXPECT_FLOAT_EQ(VolumeOf(oneShot), 0.4f);
    channel->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(VolumeOf(oneShot), 0.25f);
}

TEST_F(AudioSourceTest, ADelayedStartComesAfterTheDelayAndNotBefore) {
    channel->clip = &music;
    channel->PlayDelayed(1.0f);
    // The checks sit at 0.9 s and 1.1 s, a frame to either side of the delay, so rounding at
    // exactly 1 s can't decide the result.
    Seconds(0.9);
    EXPECT_EQ(audio.Count(Kind::Play), 0);
    EXPECT_TRUE(channel->IsPlaying()) << "a waiting channel counts as playing";
    Seconds(0.2);
    EXPECT_EQ(audio.Count(Kind::Play), 1);
    EXPECT_TRUE(audio.Find(channel->MainVoice()));
}

TEST_F(AudioSourceTest, TheDelayRunsAtTimeScaleZeroButNotInTheBackground) {
    channel->clip = &music;
    // Game time stands still from here on, so the delay has to be counted in real time.
    Time::SetTimeScale(0.0f);
    channel->PlayDelayed(1.0f);
    t.backend.foreground = false;
    // Twice the delay goes by in the background and none of it counts; the full second must pass
    // again in the foreground.
    Seconds(2.0);
    EXPECT_EQ(audio.Count(Kind::Play), 0);
    t.backend.foreground = true;
    Seconds(1.1);
    EXPECT_EQ(audio.Count(Kind::Play), 1);
}

TEST_F(AudioSourceTest, StopAndPlayCancelAWaitingStart) {
    channel->clip = &music;
    channel->PlayDelayed(0.5f);
    channel->Stop();
    EXPECT_FALSE(channel->IsPlaying());
    channel->PlayDelayed(0.5f);
    channel->Play();
    // Long enough for the second delay to run out. A count of 1 shows that Play replaced the
    // waiting start and did not merely come before it.
    Seconds(1.0);
    EXPECT_EQ(audio.Count(Kind::Play), 1);
}

TEST_F(AudioSourceTest, PauseHoldsTheWholeChannelAtItsPosition) {
    channel->clip = &music;
    channel->Play();
    Seconds(0.5);
    channel->PlayOneShot(&click);
    channel->Pause();
    const int held = channel->TimeSamples();
    // Half a second at 44100 Hz is 22050 samples; the margin takes up rounding in the frame steps.
    EXPECT_NEAR(held, 22050, 50);
    EXPECT_FALSE(channel->IsPlaying());
    for (VoiceId v : audio.LiveVoices()) EXPECT_TRUE(audio.Find(v)->paused);
    Seconds(1.0);
    EXPECT_EQ(channel->TimeSamples(), held);
    // The click lasts 0.1 s and a second has passed, so it would be gone had its own position
    // moved on.
    EXPECT_EQ(channel->OneShotCount(), 1) << "a paused one-shot has not ended";
    channel->UnPause();
    EXPECT_TRUE(channel->IsPlaying());
    Seconds(0.5);
    EXPECT_NEAR(channel->TimeSamples(), held + 22050, 50);
}

TEST_F(AudioSourceTest, PauseAlsoHoldsAWaitingStart) {
    channel->clip = &music;
    channel->PlayDelayed(1.0f);
    Seconds(0.5);
    channel->Pause();
    // Half the delay is used up when the pause begins, and these two seconds add nothing. After
    // UnPause 0.4 s makes 0.9 s, still waiting, and 0.2 s more makes 1.1 s.
    Seconds(2.0);
    EXPECT_EQ(audio.Count(Kind::Play), 0);
    channel->UnPause();
    Seconds(0.4);
    EXPECT_EQ(audio.Count(Kind::Play), 0);
    Seconds(0.2);
    EXPECT_EQ(audio.Count(Kind::Play), 1);
}

TEST_F(AudioSourceTest, TheStartSampleSetBeforePlayingIsWhereTheVoiceBegins) {
    channel->clip = &music;
    channel->SetTimeSamples(1000);
    EXPECT_EQ(channel->TimeSamples(), 1000);
    channel->Play();
    EXPECT_EQ(LastPlay().params.startSample, 1000);
    // Stop also puts the position back to 0, so the next Play starts from the beginning.
    channel->Stop();
    EXPECT_EQ(channel->TimeSamples(), 0);
    channel->Play();
    EXPECT_EQ(LastPlay().params.startSample, 0) << "the start sample is used once";
}

TEST_F(AudioSourceTest, MusicCanComeInLateAndInTheMiddleOfItsTrack) {
    channel->clip = &music;
    channel->loop = true;
    channel->PlayDelayed(1.0f);
    // Sample 1323000 is 30 s into the 60 s track. It is set while the start is still waiting and
    // must be kept until the voice begins.
    channel->SetTimeSamples(1323000);
    Seconds(1.1);
    ASSERT_EQ(audio.Count(Kind::Play), 1);
    EXPECT_EQ(LastPlay().params.startSample, 1323000);
    EXPECT_TRUE(LastPlay().params.loop);
}

TEST_F(AudioSourceTest, MovingAPlayingVoiceKeepsOneVoiceAndThePause) {
    channel->clip = &music;
    channel->Play();
    channel->Pause();
    channel->SetTimeSamples(5000);
    // Whether the move seeks or replaces the voice, one voice must remain, and it must still be
    // paused.
    ASSERT_EQ(audio.LiveVoices().size(), 1u);
    const VoiceState now = *audio.Find(channel->MainVoice());
    EXPECT_EQ(now.position, 5000);
    EXPECT_TRUE(now.paused);
}

TEST_F(AudioSourceTest, AClipThatEndsStopsTheChannelUnlessItLoops) {
    channel->clip = &click;
    channel->Play();
    Seconds(0.3);
    EXPECT_FALSE(channel->IsPlaying());
    // Set before Play, so the new voice starts as a looping one and outlives the click's 0.1 s.
    channel->loop = true;
    channel->Play();
    Seconds(0.3);
    EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingTheChannelStopsItAndEnablingPlaysWhenAsked) {
    channel->clip = &music;
    // Read when the channel is enabled again further down; it is what makes the channel play
    // without another call to Play.
    channel->playOnAwake = true;
    channel->Play();
    channel->PlayOneShot(&click);
    channel->gameObject().SetActive(false);
    // Unlike Stop, disabling the object ends the one-shots as well.
    EXPECT_TRUE(audio.LiveVoices().empty());
    channel->Play();
    EXPECT_TRUE(audio.LiveVoices().empty()) << "a disabled channel does not play";
    channel->gameObject().SetActive(true);
    EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(AudioSourceTest, ASceneFileSetsUpAChannel) {
    RegisterAudioComponents();
    RegisterAudioComponents();  // a second call is harmless
    test::ScratchFolder assets;
    std::filesystem::create_directories(assets.Path("audio"));
    // The scene names the clip "race-music", without folder or extension, so the file must lie
    // under audio in the folder set below.
    test::WriteBytes(assets.Path("audio/race-music.wav"), test::WavBytes(test::Tone(100, 1, 22050, 440), 1, 22050));
    Resources::SetFolders("resources", assets.Path(""));
    t.world().Library().AddDocument("audio", R"(<scene><object name="Music">
        <AudioSource clip="race-music" loop="true" volume="0.5" pitch="1.2" mute="false" playOnAwake="true"/>
        </object></scene>)");
    t.world().LoadSceneNow("audio", true);
    // The folders are static and shared with later tests. They are put back before the first
    // ASSERT, which would leave the function early on a failure.
    Resources::SetFolders("resources", "data");
    // No frame has run since the load, so playOnAwake takes effect within the load itself.
    ASSERT_EQ(audio.Count(Kind::Play), 1);
    const AudioCall play = LastPlay();
    EXPECT_EQ(play.clip, "race-music");
    EXPECT_TRUE(play.params.loop);
    EXPECT_FLOAT_EQ(play.params.volume, 0.5f);
    EXPECT_FLOAT_EQ(play.params.pitch, 1.2f);
}

}  // namespace
}  // namespace arc
