// The settings screen with its real scene: sound on and off with their frames and the stored
// choice across a restart, the two volumes, deleting all data, and the way back.
#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/ui/Image.h"

#include "MenuFixture.h"
#include "platform/AudioSource.h"
#include "platform/Prefs.h"
#include "platform/ui/Slider.h"
#include "player/BackgroundServiceHandler.h"
#include "shell/ResetSlider.h"
#include "shell/SettingsHandler.h"

namespace arc {
namespace {

// Each helper looks its object up again on every call, so none of them holds a pointer from before
// a Load() or Restart().
class SettingsTest : public test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Cleared here so that the deletion test can tell a new record, in which the flag is true
        // again, from this one.
        Record().hasNeverViewedWelcomeTutorial = false;
    }
    SettingsHandler& Settings() { return *SettingsHandler::Instance(); }
    // Reads the object's own switch and not that of its parents; a name that is not found counts
    // as not shown.
    bool Shown(const char* name) { return world().Find(name) != nullptr && world().Find(name)->ActiveSelf(); }
    // All four channels must be in the asked state, so AllMuted(false) is not the opposite of
    // AllMuted(true): with one channel muted and three not, both are false.
    static bool AllMuted(bool muted) {
        AudioHandler& sound = *AudioHandler::Instance();
        for (AudioSource* channel : {sound.audioSource, sound.otherPitchAudioSource, sound.musicSource[0], sound.musicSource[1]})
            if (channel->IsMuted() != muted) return false;
        return true;
    }
    Slider& SliderNamed(const char* name) { return *world().Find(name)->GetComponent<Slider>(); }
    // Counts within the first child of the popup: 0 is the question, 1 the warning, 2 the row of
    // buttons with yes as child 0 and no as child 1. Gives null while no popup is in the scene.
    GameObject* PopupPart(size_t index) {
        GameObject* popup = world().Find(SettingsHandler::DELETE_DATA_POPUP_NAME);
        return popup ? popup->Child(0)->Child(index) : nullptr;
    }
};

TEST_F(SettingsTest, SoundOnAndOffMoveTheFrameMuteEverythingAndAreKeptAcrossARestart) {
    Load("Settings");
    EXPECT_TRUE(Shown("SoundOnFrame"));
    EXPECT_FALSE(Shown("SoundOffFrame"));

    audio.calls.clear();
    Press("SoundOffButton");
    EXPECT_TRUE(AllMuted(true));
    EXPECT_TRUE(Shown("SoundOffFrame"));
    EXPECT_FALSE(Shown("SoundOnFrame"));
    for (const AudioCall& play : audio.CallsOf(AudioCall::Kind::Play)) EXPECT_EQ(play.params.volume, 0.0f) << "no click heard";

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("SOUND", 1), 0) << "written to storage";
    EXPECT_TRUE(AllMuted(true)) << "the sound player reads the choice at start-up";
    Load("Settings");
    EXPECT_TRUE(Shown("SoundOffFrame"));
    EXPECT_FALSE(Shown("SoundOnFrame"));

    audio.calls.clear();
    Press("SoundOnButton");
    EXPECT_TRUE(AllMuted(false));
    ASSERT_FALSE(audio.CallsOf(AudioCall::Kind::Play).empty());
    EXPECT_EQ(audio.CallsOf(AudioCall::Kind::Play).back().clip, "button-click");
    EXPECT_GT(audio.CallsOf(AudioCall::Kind::Play).back().params.volume, 0.0f) << "the click comes after unmuting";
    EXPECT_TRUE(Shown("SoundOnFrame"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SOUND", 0), 1);

    AudioHandler::SetRunMuted(true);  // started with --mute: nothing is heard, and the settings say so
    Load("Settings");
    EXPECT_TRUE(Shown("SoundOffFrame"));
    EXPECT_FALSE(Shown("SoundOnFrame"));
    AudioHandler::SetRunMuted(false);
}

TEST_F(SettingsTest, TheVolumesApplyAtOnceAndAreKeptAcrossARestart) {
    Load("Settings");
    EXPECT_FLOAT_EQ(SliderNamed("MusicVolumeSlider").Value(), 1.0f);
    // Two different values, so that a slider wired to the wrong channels shows up. Each one has to
    // reach two sources.
    SliderNamed("MusicVolumeSlider").SetValue(0.4f);
    SliderNamed("EffectsVolumeSlider").SetValue(0.25f);
    AudioHandler& sound = *AudioHandler::Instance();
    EXPECT_FLOAT_EQ(sound.musicSource[0]->Gain(), 0.4f);
    EXPECT_FLOAT_EQ(sound.musicSource[1]->Gain(), 0.4f);
    EXPECT_FLOAT_EQ(sound.audioSource->Gain(), 0.25f);
    EXPECT_FLOAT_EQ(sound.otherPitchAudioSource->Gain(), 0.25f);

    audio.calls.clear();
    sound.PlayCommonButtonClick();
    EXPECT_FLOAT_EQ(audio.CallsOf(AudioCall::Kind::Play).back().params.volume, 0.25f);
    // Half a second into a fade of one second: a fade that worked by lowering Gain() would be
    // caught on its way down here.
    sound.StopMusicAndFadeOut(1.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(sound.musicSource[static_cast<size_t>(sound.lastUsedMusicSource)]->Gain(), 0.4f) << "a fade leaves the level";

    Press("BackButton");  // leaving the screen writes the levels
    Restart();
    // The reference taken above belongs to the time before the restart, so the handler is asked
    // for afresh.
    EXPECT_FLOAT_EQ(AudioHandler::Instance()->MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(AudioHandler::Instance()->EffectsVolume(), 0.25f);
    Load("Settings");
    EXPECT_FLOAT_EQ(SliderNamed("EffectsVolumeSlider").Value(), 0.25f);

    // The levels stand at 0.4 and 0.25 now, so the 1.0 expected below can only come from the
    // reset.
    Press("ResetVolumesButton");
    EXPECT_FLOAT_EQ(SliderNamed("MusicVolumeSlider").Value(), 1.0f);
    EXPECT_FLOAT_EQ(AudioHandler::Instance()->MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioHandler::Instance()->EffectsVolume(), 1.0f);
}

TEST_F(SettingsTest, DeletingAllDataAsksFirstAndOnlyYesStartsANewRecord) {
    GameObject* services = world().CreateObject("BackgroundServices", nullptr, false);
    services->AddComponent<BackgroundServiceHandler>();
    Frame();
    Record().diamondsCount = 120;
    SaveHandler::Instance().Save();
    TicketHandler::Instance();
    BackgroundServiceHandler::Instance()->StartBackgroundServices();
    Load("Settings");

    Press("DeleteDataButton");
    EXPECT_EQ(Label(PopupPart(0)), Phrase("DELETE_DATA_TEXT"));
    EXPECT_EQ(Label(PopupPart(1)), Phrase("DELETE_DATA_WARNING_TEXT"));
    const Image* yes = PopupPart(2)->Child(0)->GetComponent<Image>();
    EXPECT_NE(yes->sprite, Resources::GetSprite("ui/button-green")) << "the destructive yes is not the inviting green";
    EXPECT_GT(yes->color.r, yes->color.g) << "it is red";
    Press(PopupPart(2)->Child(1));
    EXPECT_EQ(Settings().OpenPopup(), nullptr);
    EXPECT_EQ(Record().diamondsCount, 120);
    EXPECT_TRUE(BackgroundServiceHandler::Instance()->isCheckingForRegainedChallengeTickets);

    Press("DeleteDataButton");
    audio.calls.clear();
    Press(PopupPart(2)->Child(0));
    EXPECT_EQ(audio.CallsOf(AudioCall::Kind::Play).back().clip, "button-confirm");
    EXPECT_EQ(Settings().OpenPopup(), nullptr);
    EXPECT_EQ(CurrentScene(), "Settings");
    EXPECT_FALSE(BackgroundServiceHandler::Instance()->isCheckingForRegainedChallengeTickets);
    EXPECT_FALSE(BackgroundServiceHandler::Instance()->isCheckingForRegainedCareerTickets);
    const SaveData stored = StoredRecord();
    EXPECT_EQ(stored.diamondsCount, 0);
    EXPECT_TRUE(stored.hasNeverViewedWelcomeTutorial);
}

TEST_F(SettingsTest, TheBackKeyClosesTheQuestionFirstThenLeadsToTheMainMenu) {
    Load("Settings");
    Press("DeleteDataButton");
    ReleaseBackKey();
    EXPECT_EQ(Settings().OpenPopup(), nullptr);
    // One release of the key must not both close the popup and leave the screen, hence the scene
    // check between the two.
    EXPECT_EQ(CurrentScene(), "Settings");
    ReleaseBackKey();
    EXPECT_EQ(CurrentScene(), "MainMenu");
}

}  // namespace
}  // namespace arc
