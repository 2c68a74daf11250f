// The title screen ("Title") on its real scene file: the first opening signs in (or not), reads
// the player's record behind the loading indicator and then shows the matching sign-in panel;
// a later opening completes at once; the sign-in buttons, the language picker and the debug
// buttons.
#include "StartUpFixture.h"
#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"

#include "platform/Prefs.h"
#include "platform/ui/Image.h"
#include "player/BackgroundServiceHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/Language.h"
#include "shell/TitleHandler.h"

namespace arc::test {
namespace {

// Holds 1 after a sign-out or a cancelled sign-in and 0 after a successful one; any other sign-in
// error leaves it as it was.
constexpr const char* SIGN_OUT_PREF = TitleHandler::PREF_USER_ACTIVE_SIGN_OUT;

class TitleTest : public StartUpTest {
protected:
    // The handler is tested first because Instance() may be null while no title is loaded. Once
    // the title has let go of its indicator this turns false.
    bool LoadingShown() { return TitleHandler::Instance() && TitleHandler::Instance()->LoadingIndicator(); }
    bool SaveFileWritten() { return Storage::Exists(saveFolder + "/" + SaveHandler::FILENAME); }
    // Gives the record at most 20 frames, so a read that never ends fails the checks after it and
    // does not hang the test. The extra frame at the end lets the title react to the finished
    // read.
    void RunUntilInitialized() {
        for (int i = 0; i < 20 && !SaveHandler::Instance().IsInitialized(); ++i) Frame();
        Frame();
    }
};

// One row of the table below: the stored choice and the service's answer going in, then the log
// lines, stored choice, panel and number of sign-in requests coming out. With signInCalls at 0 the
// reply is never asked for.
struct SignInCase {
    const char* name;
    int signOutPrefBefore;
    FakeReply reply;
    std::vector<std::string> expectedLines;
    int signOutPrefAfter;
    bool signedIn;
    int signInCalls;
};

class TitleSignInTest : public TitleTest, public ::testing::WithParamInterface<SignInCase> {};

// Looks at the title twice: first while the answer is held back, then after the record has been
// read.
TEST_P(TitleSignInTest, TheFirstOpeningSignsInReadsTheRecordBehindTheIndicatorThenShowsThePanel) {
    const SignInCase& c = GetParam();
    // Has to be stored before the scene opens, because the opening decides by it whether to sign
    // in at all.
    PlayerPrefs::SetInt(SIGN_OUT_PREF, c.signOutPrefBefore);
    FakeReply slow = c.reply;
    // The delay keeps the request open beyond the first frame; without it the indicator could be
    // gone before the checks below. It is set on a copy, as the case itself is const.
    services->Answer(FakeGameServices::Request::SignIn, slow.After(3));
    Open("Title");

    EXPECT_TRUE(services->IsActive());
    EXPECT_TRUE(services->Config().savedGames);
    EXPECT_TRUE(services->Config().debugLog);
    // A player who signed out earlier causes no request, so there is no waiting stage to look at
    // in that case.
    if (c.signInCalls > 0) {
        ASSERT_TRUE(LoadingShown()) << "shown while the sign-in is on its way";
        // The indicator lies over the button and catches the tap. After loading, the same point
        // must reach the button again, which is checked at the end.
        EXPECT_EQ(TapTarget("StartButton"), LoadingShown() ? TitleHandler::Instance()->LoadingIndicator() : nullptr)
            << "nothing can start before the record is read";
        EXPECT_FALSE(Shown("GoogleSignedInPanel") || Shown("GoogleSignedOutPanel"));
    }
    RunUntilInitialized();

    ASSERT_TRUE(SaveHandler::Instance().IsInitialized());
    EXPECT_TRUE(SaveFileWritten()) << "a first start writes the default record";
    EXPECT_EQ(services->Calls(FakeGameServices::Request::SignIn), c.signInCalls);
    for (const std::string& line : c.expectedLines) EXPECT_TRUE(Logged(line)) << line;
    // The default of -1 is neither of the two expected values, so a missing key cannot pass for a
    // stored choice.
    EXPECT_EQ(PlayerPrefs::GetInt(SIGN_OUT_PREF, -1), c.signOutPrefAfter);
    EXPECT_FALSE(LoadingShown());
    // Stronger than Shown(): the object must no longer be found, not merely be switched off.
    EXPECT_FALSE(Find("LoadingIndicator"));
    EXPECT_EQ(Shown("GoogleSignedInPanel"), c.signedIn);
    EXPECT_EQ(Shown("GoogleSignedOutPanel"), !c.signedIn);
    // Expected in all four cases, so the ticket checks and the start button do not depend on a
    // successful sign-in.
    ASSERT_NE(BackgroundServiceHandler::Instance(), nullptr);
    EXPECT_TRUE(Logged("Start checking for challenge tickets"));
    EXPECT_TRUE(Logged("Start checking for career tickets"));
    EXPECT_EQ(TapTarget("StartButton"), Find("StartButton"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Logged() compares whole lines, so the texts must match the log to the letter, including the
// spelling "Sucess" and the space after the colon. Cancelling turns the stored 0 into 1, and with
// a 1 the next opening makes no request, as the last row shows; a network error keeps the 0, so
// the next opening tries again.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TitleSignInTest,
    ::testing::Values(
        SignInCase{"SignedIn", 0, FakeReply::Success(), {"Sucess: ", "No cloud save exists, creating new"}, 0, true, 1},
        SignInCase{"Cancelled", 0, FakeReply::Canceled(), {"Sucess: Authentication canceled", "User canceled sign in"}, 1, false, 1},
        SignInCase{"OtherError", 0, FakeReply::Failure("no network"), {"Sucess: no network", "Other sign-in error"}, 0, false, 1},
        SignInCase{"SignedOutEarlier", 1, FakeReply::Success(), {}, 1, false, 0}),
    [](const ::testing::TestParamInfo<SignInCase>& info) { return std::string(info.param.name); });

TEST_F(TitleTest, ReturningFromTheMainMenuCompletesAtOnceWithoutSigningInAgain) {
    // Puts the state of an earlier visit in place: the player is signed in and the record is read
    // before the title opens.
    services->SetSignedIn(true);
    SaveHandler::Instance().InitLoad();
    RunUntilInitialized();
    ASSERT_TRUE(SaveHandler::Instance().IsInitialized());
    // No further frames are run before the checks, so the title has to be complete after the one
    // frame that Open() runs.
    Open("Title");
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(Find("LoadingIndicator"));
    EXPECT_TRUE(Shown("GoogleSignedInPanel"));
    EXPECT_FALSE(Shown("GoogleSignedOutPanel"));
    EXPECT_EQ(services->Calls(FakeGameServices::Request::SignIn), 0);
}

TEST_F(TitleTest, LeavingTheTitleBeforeTheSignInAnswersStillReadsTheRecord) {
    services->Answer(FakeGameServices::Request::SignIn, FakeReply::Failure("slow network").After(4));
    Open("Title");
    ASSERT_TRUE(LoadingShown());
    // Leaves while the request is still open. The answer must be handled without the title on
    // screen, otherwise the record would never be read.
    Open("Splash");  // any other screen
    RunUntilInitialized();
    EXPECT_TRUE(Logged("Other sign-in error"));
    EXPECT_TRUE(SaveHandler::Instance().IsInitialized());
    EXPECT_TRUE(SaveFileWritten());
}

TEST_F(TitleTest, TheSignInButtonsSignInAndOutAndRememberTheChoice) {
    // No answer is set here, so the fake service replies with its default, which signs the player
    // in.
    Open("Title");
    RunUntilInitialized();
    ASSERT_TRUE(Shown("GoogleSignedInPanel"));

    Press("SignOutButton");
    // Checked without running a frame: signing out takes effect within the press.
    EXPECT_FALSE(services->IsSignedIn());
    EXPECT_TRUE(Shown("GoogleSignedOutPanel"));
    EXPECT_FALSE(Shown("GoogleSignedInPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt(SIGN_OUT_PREF), 1);
    EXPECT_TRUE(Logged("Is auth: False"));

    struct Case {
        FakeReply reply;
        bool signedIn;
        int pref;
        const char* line;
    };
    // The order matters: the sign-out above left a 1, the two failures must keep it, and only the
    // success at the end may turn it into 0.
    const Case cases[] = {
        {FakeReply::Canceled(), false, 1, "User canceled sign in"},
        {FakeReply::Failure("no network"), false, 1, "Other sign-in error"},
        {FakeReply::Success(), true, 0, "Sucess: "},
    };
    for (const Case& c : cases) {
        // The sign-in at the opening has already logged lines, and Logged() would find those in
        // place of the new ones.
        lines.clear();
        services->AnswerNext(FakeGameServices::Request::SignIn, c.reply);
        Press("SignInButton");
        Frame();
        Frame();
        EXPECT_TRUE(Logged(c.line)) << c.line;
        EXPECT_EQ(Shown("GoogleSignedInPanel"), c.signedIn) << c.line;
        EXPECT_EQ(Shown("GoogleSignedOutPanel"), !c.signedIn) << c.line;
        EXPECT_EQ(PlayerPrefs::GetInt(SIGN_OUT_PREF), c.pref) << c.line;
    }
}

TEST_F(TitleTest, TheLanguagePickerOpensChangesTheLanguageAndClosesWithTheTitleInIt) {
    Open("Title");
    RunUntilInitialized();
    EXPECT_FALSE(Shown("LanguageCanvas"));
    EXPECT_EQ(Label("VersionText"), "Version " + std::string(Device::Version()));
    // The same image is checked again after the choice, which shows that the flag changes in place
    // and not through a reload of the scene.
    const Image* flag = Find("FlagButtonImage")->GetComponent<Image>();
    EXPECT_EQ(flag->sprite, Resources::GetSprite("flags/gb"));
    // Kept as a copy of the text, since the label itself changes with the language.
    const std::string startLabel = Find("StartButton")->FindInSubtree("Label")->GetComponent<Text>()->text;

    Tap("FlagButton");
    EXPECT_TRUE(Shown("LanguageCanvas"));
    EXPECT_FALSE(Shown("MainCanvas"));
    // Tap() goes through the raycast where Press() does not, so the entry must really be reachable
    // on the opened canvas.
    Tap("Svenska");
    EXPECT_EQ(PlayerPrefs::GetString(Language::PREF_LANGUAGE), Language::LANG_SWEDISH);
    EXPECT_EQ(flag->sprite, Resources::GetSprite("flags/se")) << "the flag follows at once";
    Tap("CloseButton");
    EXPECT_FALSE(Shown("LanguageCanvas"));
    EXPECT_TRUE(Shown("MainCanvas"));
    EXPECT_EQ(Label("VersionText"), Language::Instance().GetPhrase("VERSION_TEXT", Device::Version()));
    EXPECT_NE(Find("StartButton")->FindInSubtree("Label")->GetComponent<Text>()->text, startLabel);
    EXPECT_EQ(Find("StartButton")->FindInSubtree("Label")->GetComponent<Text>()->text, "Starta");
}

TEST_F(TitleTest, TheDebugButtonsShowOnlyInDebugMode) {
    Open("Title");
    EXPECT_FALSE(Shown("DebugButtons")) << "hidden in a release";
    DebugMode::SetFromCommandLine(true);
    Open("Title");
    RunUntilInitialized();
    ASSERT_TRUE(Shown("DebugButtons"));

    Press("DiamondsButton");
    EXPECT_EQ(SaveHandler::Instance().GetSaveData().diamondsCount, 100);

    // The championship buttons: the current event completed with set times, then a fresh start.
    ChampionshipHandler& championships = ChampionshipHandler::Instance();
    const std::shared_ptr<ChampionshipEvent> first = championships.GetCurrentEvent();
    Press("NextChampEventButton");
    EXPECT_TRUE(first->IsCompleted());
    EXPECT_EQ(first->GetQualHeat1Result(), 25.0f);
    EXPECT_EQ(first->finalHeatResult, 24.0f);
    EXPECT_EQ(first->driversFinalResults.size(), championships.GetCurrentChampionshipData()->GetDrivers().size());
    EXPECT_EQ(championships.GetCurrentStatus().GetCurrentEventNumber(), 2);
    Press("ResetChampButton");
    EXPECT_EQ(championships.GetCurrentStatus().GetCurrentEventNumber(), 1);
    EXPECT_EQ(championships.GetCurrentStatus().GetCurrentChampionshipId(), "1");
    EXPECT_FALSE(championships.GetCurrentEvent()->IsCompleted());
    Press("DeleteSaveButton");
    EXPECT_EQ(SaveHandler::Instance().GetSaveData().diamondsCount, 0) << "a new record";
    world().Library().AddDocument("UiLayoutTest", "<scene name=\"UiLayoutTest\"/>");
    Press("GalleryButton");
    Frame();
    EXPECT_EQ(CurrentScreen(), "UiLayoutTest");
}

}  // namespace
}  // namespace arc::test
