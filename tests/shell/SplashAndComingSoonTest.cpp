// The splash ("Splash"), the first screen of the app, and the screens still to come, on their
// real scene files: the logo's fade in game time, the tap that skips it, and the way back from a
// coming-soon screen by its button and by the back key.
#include "StartUpFixture.h"

#include "platform/headless/RecordingAudioDevice.h"
#include "platform/ui/Image.h"
#include "presentation/AudioHandler.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc::test {
namespace {

class SplashTest : public StartUpTest {
protected:
    float LogoAlpha() { return Find("LogoImage")->GetComponent<Image>()->color.a; }
};

TEST_F(SplashTest, TheLogoFadesInStaysAndFadesOutThenTheTitleOpens) {
    Open("Splash");
    ASSERT_EQ(AudioHandler::Instance()->lastPlayedMusicClip, AudioHandler::MusicClip::MenuMusic) << "menu music from the splash on";
    // Game time after the first frame, and what the logo shows then: 0.1 s of nothing, half a
    // second in, 1.5 s on, half a second out.
    struct Step {
        double until;
        float minAlpha, maxAlpha;
    };
    const Step steps[] = {
        {0.05, 0.0f, 0.0f},  {0.35, 0.3f, 0.8f}, {0.8, 1.0f, 1.0f},
        {2.0, 1.0f, 1.0f},   {2.35, 0.2f, 0.8f},
    };
    double now = 0.0;
    for (const Step& s : steps) {
        for (; now + 1e-6 < s.until; now += 0.05) Frame(0.05f);
        ASSERT_EQ(CurrentScreen(), "Splash") << "at " << s.until << " s";
        EXPECT_GE(LogoAlpha(), s.minAlpha) << "at " << s.until << " s";
        EXPECT_LE(LogoAlpha(), s.maxAlpha) << "at " << s.until << " s";
    }
    for (int i = 0; i < 20 && CurrentScreen() == "Splash"; ++i) Frame(0.05f);
    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_GT(now + 0.05 * 20, 2.6) << "not before the fade out ended";
}

TEST_F(SplashTest, ATapAnywhereDuringTheFadeInOpensTheTitleAtOnce) {
    Open("Splash");
    Seconds(0.3);
    ASSERT_LT(LogoAlpha(), 1.0f);
    ASSERT_EQ(TapTarget("LogoImage"), Find("SplashButton")) << "the whole screen is the button";
    Tap("LogoImage");
    Frame();
    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StartUpTest, TheComingSoonTutorialRaceCoversTheScreenAndLeadsBackToTheMainMenu) {
    // The main menu is another screen's scene; a stand-in tells where the way back leads.
    world().Library().AddDocument("MainMenu", "<scene name=\"MainMenu\"/>");
    world().Library().AddDocument("tutorial", "<scene name=\"tutorial\"><object name=\"Course\"/></scene>");
    enum class Back { Button, Key };
    for (const char* scene : {"TutorialRace"}) {
        for (Back back : {Back::Button, Back::Key}) {
            if (std::string(scene) == "TutorialRace") {
                ASSERT_TRUE(SceneSwitcher::Instance().SwitchToTutorial());
                Frame();
                Frame();
            } else {
                Open(scene);
            }
            ASSERT_EQ(CurrentScreen(), scene);
            for (Vec2 corner : {Vec2{10, 10}, Vec2{1070, 1910}})
                EXPECT_EQ(ui->Raycast(corner), Find("Background")) << scene << ": an opaque cover from corner to corner";
            EXPECT_EQ(Find("Background")->GetComponent<Image>()->color.a, 1.0f) << scene;
            audio.calls.clear();
            if (back == Back::Button) {
                Tap("BackButton");
            } else {
                backend.Queue([](InputState& s) { s.KeyDown(Key::Escape); });
                Frame();
                backend.Queue([](InputState& s) { s.KeyUp(Key::Escape); });
            }
            Frame();
            EXPECT_EQ(CurrentScreen(), "MainMenu") << scene;
            const auto plays = audio.CallsOf(AudioCall::Kind::Play);
            EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [](const AudioCall& c) { return c.clip == "button-back"; }))
                << scene << ": the back click";
        }
    }
}

}  // namespace
}  // namespace arc::test
