// The splash ("Splash"), the first screen of the app, on its real scene file: the logo's fade in
// game time and the tap that skips it.
#include "StartUpFixture.h"

#include "platform/ui/Image.h"
#include "presentation/AudioHandler.h"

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

}  // namespace
}  // namespace arc::test
