/*
 * Checks which channel of the audio handler each sound goes to, and how music fades, pauses and
 * mutes, by reading the channels and the calls the audio double has recorded. Most tests make a
 * handler in code, let time pass with Seconds and then look at volumes, positions or Play calls.
 * The two music channels take turns: the first track of a new handler plays on index 1 and the
 * next on index 0, and the tests pick their channel by that rule.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "platform/AudioSource.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "presentation/AudioHandler.h"

namespace arc {
namespace {

using Kind = AudioCall::Kind;
using MusicClip = AudioHandler::MusicClip;

class AudioHandlerTest : public test::GameFixture {
protected:
    // A handler made in code: its four channels are added for it.
    AudioHandler* MakeHandler(const char* name = "AudioHandler") {
        auto* handler = world().CreateObject(name)->AddComponent<AudioHandler>();
        handler->commonButtonClick = &click;
        // The same clip as the common click, so the tests tell the two apart by channel and pitch
        // alone.
        handler->confirmButtonClick = &click;
        handler->menuMusic = &menu;
        // A frame of no length runs Start without moving any fade or clip. The calls recorded so
        // far are then dropped, so each test counts from zero.
        Frame(0.0f);  // Start: loops and the sound setting
        audio.calls.clear();
        return handler;
    }
    AudioSource& Music(AudioHandler& h, int index) { return *h.musicSource[static_cast<size_t>(index)]; }
    // Gives -1 for a voice that no longer exists, so a lost voice cannot pass for a silent one.
    float VolumeOf(VoiceId voice) const { return audio.Find(voice) ? audio.Find(voice)->params.volume : -1.0f; }

    // The click lasts 4410 / 44100 = 0.1 seconds, while the two tracks last a minute, longer than
    // any test here runs.
    const AudioClip click{"click", 1, 4410, 44100, 1};
    const AudioClip menu{"menu", 2, 44100 * 60, 44100, 1};
    const AudioClip race{"race", 3, 44100 * 60, 44100, 1};
};

TEST_F(AudioHandlerTest, ASecondHandlerDestroysItsOwnObjectAndTheFirstStaysTheOne) {
    AudioHandler* first = MakeHandler();
    // A handle and not a plain pointer, because the object is freed during the test and the handle
    // then turns false.
    Handle<GameObject> second(world().CreateObject("Copy"));
    second->AddComponent<AudioHandler>();
    Frame();
    EXPECT_FALSE(second) << "the copy's object is freed";
    EXPECT_EQ(AudioHandler::Instance(), first);
    EXPECT_EQ(first->gameObject().GetScene(), &world().Survivors());
}

TEST_F(AudioHandlerTest, TheTemplateMakesOneHandlerWithItsClipsThatOutlivesSceneChanges) {
    AudioHandler* handler = EnsureAudioHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(EnsureAudioHandler(), handler) << "a second call makes no copy";
    for (const AudioClip* clip : {handler->commonButtonClick, handler->backButtonClick, handler->confirmButtonClick,
                                  handler->popupMessage, handler->pageSwoosh, handler->menuMusic, handler->rewardJingle})
        EXPECT_NE(clip, nullptr);
    EXPECT_EQ(handler->musicSource[1]->gameObject().GetComponent<AudioHandler>(), handler);
    // Changes to a scene with nothing in it, so the handler can still be there only if it lives
    // outside the scene that was left.
    world().Library().AddDocument("Empty", "<scene/>");
    world().LoadScene("Empty");
    Frame();
    EXPECT_EQ(AudioHandler::Instance(), handler);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AudioHandlerTest, TheTrackThatPlaysGoesOnAndAnotherStartsOnTheOtherChannel) {
    AudioHandler* h = MakeHandler();
    h->PlayMenuMusic();
    Seconds(0.6);  // the menu music comes in after half a second
    ASSERT_TRUE(Music(*h, 1).IsPlaying());
    const VoiceId menuVoice = Music(*h, 1).MainVoice();
    // The same voice and a single Play call show that the track was not started over.
    h->PlayMusic(MusicClip::MenuMusic, &menu, 0.0f, 0);
    EXPECT_EQ(audio.Count(Kind::Play), 1) << "asking again for the same track";
    EXPECT_EQ(Music(*h, 1).MainVoice(), menuVoice);

    // Starts 1323000 / 44100 = 30 seconds into the track. The menu music holds channel 1, so this
    // one goes to channel 0.
    h->PlayMusic(MusicClip::RaceMusic, &race, 1.0f, 1323000);
    EXPECT_EQ(h->lastUsedMusicSource, 0);
    Seconds(1.1);
    const AudioCall racePlay = audio.CallsOf(Kind::Play).back();
    EXPECT_EQ(racePlay.clip, "race");
    EXPECT_EQ(racePlay.params.startSample, 1323000);
    EXPECT_TRUE(racePlay.params.loop);
    EXPECT_TRUE(audio.Find(menuVoice)) << "the menu track is left playing unless faded out";
}

TEST_F(AudioHandlerTest, EffectsAtPitchOneUseTheFirstChannelAndOtherPitchesTheSecond) {
    AudioHandler* h = MakeHandler();
    struct Case {
        const char* what;
        std::function<void()> play;
        bool onFirst;
        float pitch;
    } cases[] = {
        {"effect at pitch 1", [&] { h->PlaySoundEffect(&click, 1.0f); }, true, 1.0f},
        {"effect at pitch 0.9", [&] { h->PlaySoundEffect(&click, 0.9f); }, false, 0.9f},
        {"common click", [&] { h->PlayCommonButtonClick(); }, true, 1.0f},
        {"confirm click", [&] { h->PlayConfirmButtonClick(); }, false, AudioHandler::CONFIRM_PITCH},
    };
    for (const Case& c : cases) {
        // The 0.1 second click is over well within 0.3 seconds, even at pitch 0.9, so each case
        // counts only its own one-shot.
        Seconds(0.3);  // earlier one-shots end
        c.play();
        EXPECT_EQ(h->audioSource->OneShotCount(), c.onFirst ? 1 : 0) << c.what;
        EXPECT_EQ(h->otherPitchAudioSource->OneShotCount(), c.onFirst ? 0 : 1) << c.what;
        EXPECT_FLOAT_EQ(audio.CallsOf(Kind::Play).back().params.pitch, c.pitch) << c.what;
    }
    EXPECT_FLOAT_EQ(h->audioSource->Pitch(), 1.0f) << "the first channel never changes its pitch";
}

TEST_F(AudioHandlerTest, FadesRunOnGameTimeAndAFadeOfZeroStopsAtOnce) {
    AudioHandler* h = MakeHandler();
    h->PlayMusic(MusicClip::MenuMusic, &menu, 0.0f, 0);
    AudioSource& channel = Music(*h, 1);
    h->StopMusicAndFadeOut(0.0f);
    EXPECT_FALSE(channel.IsPlaying()) << "no frame needed";

    h->PlayMusic(MusicClip::MenuMusic, &menu, 0.0f, 0);
    // The first play used channel 1, so after the stop this second one is on channel 0.
    AudioSource& second = Music(*h, 0);
    h->StopMusicAndFadeOut(1.0f);
    Seconds(0.5);
    // Half of a one-second fade has passed, so half the volume is left.
    EXPECT_NEAR(second.Volume(), 0.5f, 0.01f);
    Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_NEAR(second.Volume(), 0.5f, 0.01f) << "frozen game time holds the fade";
    Time::SetTimeScale(1.0f);
    // Together with the half second before the freeze this makes 1.1 seconds of game time, just
    // past the end of the fade.
    Seconds(0.6);
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(h->lastPlayedMusicClip, MusicClip::MenuMusic) << "a fade-out keeps the track in mind";
}

TEST_F(AudioHandlerTest, PausingFadesOutAndHoldsTheTrackAndUnpausingFadesItBackIn) {
    AudioHandler* h = MakeHandler();
    h->PlayMusic(MusicClip::RaceMusic, &race, 0.0f, 0);
    AudioSource& channel = Music(*h, 1);
    Seconds(1.0);
    h->PauseMusic(0.4f);
    Seconds(0.5);
    // Read after the 0.4 second fade is over. The position would still be moving during it.
    const int held = channel.TimeSamples();
    EXPECT_FALSE(channel.IsPlaying());
    Seconds(1.0);
    EXPECT_EQ(channel.TimeSamples(), held);

    h->UnpauseMusic(1.0f);
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_FLOAT_EQ(channel.Volume(), 0.0f) << "it comes back from silence";
    Seconds(0.5);
    EXPECT_NEAR(channel.Volume(), 0.5f, 0.01f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(channel.Volume(), 1.0f);
    // Past the held position, so the track went on from where it was paused.
    EXPECT_GT(channel.TimeSamples(), held);
}

TEST_F(AudioHandlerTest, WithTheSoundSettingOffNothingIsHeardUntilUnmute) {
    // Set before the handler is made, because the setting is read when it starts.
    PlayerPrefs::SetInt(AudioHandler::PREF_SOUND, 0);
    AudioHandler* h = MakeHandler();
    h->PlayCommonButtonClick();
    h->PlayMusic(MusicClip::MenuMusic, &menu, 0.0f, 0);
    for (VoiceId voice : audio.LiveVoices()) EXPECT_FLOAT_EQ(VolumeOf(voice), 0.0f);
    // The click and the track both have a voice although the sound is off: muting plays them at
    // volume 0, which is why Unmute can bring the same voices back. The count also proves that the
    // loop above had something to check.
    ASSERT_EQ(audio.LiveVoices().size(), 2u);
    h->Unmute();
    for (VoiceId voice : audio.LiveVoices()) EXPECT_FLOAT_EQ(VolumeOf(voice), 1.0f);
}

}  // namespace
}  // namespace arc
