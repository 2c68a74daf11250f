// The ad screens on a headless engine: the watch-a-video button and its popups, the quota
// label, the consent popup, and the sandbox's own video.
#include <gtest/gtest.h>

#include <optional>

#include "AdsFixture.h"
#include "GameFixture.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/services/SandboxRewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/AdComponents.h"
#include "player/AdConsentController.h"
#include "player/RewardedVideoPanel.h"

namespace arc::test {
namespace {

const char* const STORE_TAB = R"(<scene name="AdTab">
  <canvas name="Canvas">
    <ui name="WatchButton" sizeDelta="400 150">
      <Image sprite="ui/button-green"/>
      <Button onClick="OnRewardedVideoButtonClicked"/>
      <ButtonHelper/>
      <AdRewardController rewardType="0" rewardPopupTemplate="templates/PopupReward" messagePopupTemplate="templates/PopupMessage"/>
    </ui>
    <ui name="Quota" sizeDelta="800 80">
      <Text/>
      <AdAmountUpdater rewardType="0"/>
    </ui>
    <ui name="VideoWaitText" active="false" sizeDelta="800 80">
      <Text/>
    </ui>
    <ui name="ConsentPopup" fill="true">
      <AdConsentController/>
    </ui>
  </canvas>
</scene>)";

class AdScreensTest : public GameFixture, public AdsState {
protected:
    // RegisterAdComponents has to run before a test loads the scene, because the scene names those
    // components as tags. The pump hooks the ad callbacks into the engine's frames, so a Frame can
    // deliver an outcome without a call to PumpRewardedAdCallbacks.
    void SetUp() override {
        GameFixture::SetUp();
        SetUpAds();
        RegisterAdComponents();
        InstallRewardedAdsPump(*engine);
        world().Library().AddDocument("AdTab", STORE_TAB);
    }
    // The engine goes first, so the scene's components are destroyed while the handlers and
    // services they use still exist. TearDownAds then resets those singletons and deletes the save
    // folder.
    void TearDown() override {
        engine.reset();
        TearDownAds();
        GameFixture::TearDown();
    }
    // The extra frame lets the new components start before a test reads their labels or buttons.
    void OpenTab() {
        world().LoadSceneNow("AdTab", false);
        Frame();
    }
    // Dereferences the result of Find, so the object must exist. Tests for an object that is gone
    // call world().Find and compare with nullptr.
    GameObject& Named(const char* name) { return *world().Find(name); }
    Button& WatchButton() { return *Named("WatchButton").GetComponent<Button>(); }
    std::string Label(const char* objectName, GameObject& below) {
        return below.FindInSubtree(objectName)->GetComponent<Text>()->text;
    }
};

TEST_F(AdScreensTest, TheQuotaLabelCountsTodaysVideosAgainstTheLimit) {
    OpenTab();
    EXPECT_EQ(Label("Quota", Named("Canvas")), "Up to 3 videos a day (0/3)");
    // Watch goes through the handler, not the button, and pumps the outcome itself. No frame runs
    // before the next check, so the label has to change while the outcome is delivered.
    Watch(RewardType::BlueTicket, ShowResult::Finished);
    EXPECT_EQ(Label("Quota", Named("Canvas")), "Up to 3 videos a day (1/3)");
}

TEST_F(AdScreensTest, TheWatchButtonFollowsReadinessOnceASecondAndSaysWhyItIsGreyedOut) {
    ads->SetReady(RewardedAdHandler::blueTicketAdId, false);
    OpenTab();
    GameObject* why = Named("Canvas").FindInSubtree("VideoWaitText");
    ASSERT_NE(why, nullptr);
    EXPECT_FALSE(WatchButton().interactable);
    EXPECT_TRUE(why->ActiveInHierarchy());
    EXPECT_EQ(Label("VideoWaitText", *why), "The next video is on its way. Check back in a moment!");
    ads->SetReady(RewardedAdHandler::blueTicketAdId, true);
    Seconds(1.1);
    EXPECT_TRUE(WatchButton().interactable);
    EXPECT_FALSE(why->ActiveInHierarchy()) << "a ready video needs no excuse";
    for (int i = 0; i < 3; ++i) Watch(RewardType::BlueTicket, ShowResult::Finished);
    Seconds(1.1);
    EXPECT_FALSE(WatchButton().interactable) << "the day's limit is reached";
    EXPECT_TRUE(why->ActiveInHierarchy());
    EXPECT_EQ(Label("VideoWaitText", *why), "That's all of today's videos. New ones tomorrow!");
}

// One outcome of a video and the popup it must open.
struct PopupCase {
    const char* name;
    ShowResult result;
    const char* popup;
    const char* headline;  // object "Headline" in the popup; empty: not checked
};
const PopupCase POPUPS[] = {
    {"FinishedOpensTheRewardPopup", ShowResult::Finished, "PopupReward", ""},
    {"SkippedOpensTheCanceledMessage", ShowResult::Skipped, "PopupMessage", "Video skipped"},
    {"FailedOpensTheErrorMessage", ShowResult::Failed, "PopupMessage", "Video unavailable"},
};

class AdRewardPopup : public AdScreensTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(AdRewardPopup, AClickShowsTheVideoAndItsOutcomeOpensOnePopup) {
    const PopupCase& c = GetParam();
    OpenTab();
    // The answer is chosen before the press, because the press itself starts the video and the
    // fake answers in the next pump.
    ads->AnswerNext(c.result);
    WatchButton().Press();
    // The installed pump delivers the outcome during a frame, and the second frame gives the popup
    // time to be in place before it is searched for.
    Frame();
    Frame();
    GameObject& canvas = Named("Canvas");
    GameObject* popup = canvas.FindInSubtree(c.popup);
    ASSERT_NE(popup, nullptr);
    // Tests the first character, so the empty string of the reward case skips the headline.
    if (*c.headline) {
        EXPECT_EQ(Label("Headline", *popup), c.headline);
    }
    // A finished blue video pays 2 tickets. SetUpAds set the bought tickets to 0, so the count is
    // the reward alone.
    EXPECT_EQ(BoughtTickets(RewardType::BlueTicket), c.result == ShowResult::Finished ? 2 : 0);

    // Unsubscribed after the outcome: a later video does not open a popup here.
    const size_t children = canvas.ChildCount();
    // A skipped video is one that opens a message popup when the controller listens, so an
    // unchanged child count shows that it no longer does.
    Watch(RewardType::BlueTicket, ShowResult::Skipped);
    EXPECT_EQ(canvas.ChildCount(), children);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdRewardPopup, ::testing::ValuesIn(POPUPS),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConsentCase {
    const char* name;
    bool yes;
    const char* event;
};
const ConsentCase CONSENTS[] = {
    {"Yes", true, AdConsentController::EVENT_CONSENT_AD_YES},
    {"No", false, AdConsentController::EVENT_CONSENT_AD_NO},
};

class AdConsent : public AdScreensTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdConsent, TheAnswerIsStoredInTheSaveRecordSavedAnnouncedAndThePopupCloses) {
    const ConsentCase& c = GetParam();
    OpenTab();
    // Starts from the opposite answer, so the check at the end can't pass on an old value: for Yes
    // the record holds false here and must read back true.
    Data().hasConsentedToPersonalizedAds = !c.yes;
    auto& consent = *Named("ConsentPopup").GetComponent<AdConsentController>();
    EventRecorder events;
    consent.subscriptionService.Subscribe(events);
    if (c.yes) consent.OnYesButtonClicked();
    else consent.OnNoButtonClicked();
    // The popup leaves the tree by the end of this frame, so `consent` must not be used after it.
    Frame();

    EXPECT_EQ(events.Count(c.event), 1);
    EXPECT_EQ(world().Find("ConsentPopup"), nullptr);
    // Drops the record in memory and loads it again from the test's folder, so the answer counts
    // only if it was written to disk.
    SaveHandler::Reset();
    SaveHandler::Instance().InitLoad();
    EXPECT_EQ(Data().hasConsentedToPersonalizedAds, c.yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, AdConsent, ::testing::ValuesIn(CONSENTS),
                         [](const auto& info) { return std::string(info.param.name); });

// The sandbox service playing the game's own video.
class SandboxVideoTest : public AdScreensTest {
protected:
    // Replaces the fake that AdsState installed with the sandbox service. With loadPumps at 3 the
    // blue placement becomes ready after three frames, which is why the tests below run three
    // before they show it.
    void SetUp() override {
        AdScreensTest::SetUp();
        SandboxRewardedAds::Options quick;
        quick.loadPumps = 3;
        sandbox = std::make_shared<SandboxRewardedAds>(quick);
        sandbox->SetPresenter(&RewardedVideoPanel::Open);
        RewardedAds::SetInstance(sandbox);
        sandbox->Initialize("test-game", false);
        sandbox->Load(RewardedAdHandler::blueTicketAdId);
        // Loads the scene without OpenTab, whose frame would already use up one of the three load
        // pumps.
        world().LoadSceneNow("AdTab", false);
    }
    // Shows the blue placement; the outcome lands in `outcome`.
    void Show() {
        // The callback writes into the fixture, and the frame after it lets the panel appear or a
        // failure come through.
        sandbox->Show(RewardedAdHandler::blueTicketAdId, [this](const std::string&, ShowResult r) { outcome = r; });
        Frame();
    }
    // Returns null both when the object is gone and when it has no panel, so one check covers a
    // video that never opened and one that has closed.
    RewardedVideoPanel* Video() {
        GameObject* video = world().Find("RewardedVideo BlueTicketReward");
        return video ? video->GetComponent<RewardedVideoPanel>() : nullptr;
    }

    std::shared_ptr<SandboxRewardedAds> sandbox;
    // Empty until the callback runs. An empty optional equals no ShowResult, so comparing it with
    // a result also proves that the callback came.
    std::optional<ShowResult> outcome;
};

TEST_F(SandboxVideoTest, APlacementIsReadyAfterItsLoadAndUsedUpByAShow) {
    EXPECT_FALSE(sandbox->IsReady(RewardedAdHandler::blueTicketAdId));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(sandbox->IsReady(RewardedAdHandler::blueTicketAdId));
    Show();
    EXPECT_FALSE(sandbox->IsReady(RewardedAdHandler::blueTicketAdId));
}

TEST_F(SandboxVideoTest, ShowingBeforeTheVideoIsReadyFails) {
    // No load pumps have run yet, so the placement is still loading when it is shown.
    Show();
    Frame();
    EXPECT_EQ(outcome, ShowResult::Failed);
    EXPECT_EQ(Video(), nullptr);
}

// The three ways out of a playing video, carried out by the switch in the test below.
enum class Ending { WatchAndClose, Skip, LeaveTheScreen };
struct EndingCase {
    const char* name;
    Ending ending;
    ShowResult result;
};
const EndingCase ENDINGS[] = {
    {"WatchedToTheEndAndClosedIsFinished", Ending::WatchAndClose, ShowResult::Finished},
    {"SkippedIsSkipped", Ending::Skip, ShowResult::Skipped},
    {"UnloadedWithItsSceneIsFailed", Ending::LeaveTheScreen, ShowResult::Failed},
};

class SandboxVideoEnding : public SandboxVideoTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(SandboxVideoEnding, TheVideoReportsHowItEndedOnceAndGoesAway) {
    for (int i = 0; i < 3; ++i) Frame();
    Show();
    ASSERT_NE(Video(), nullptr);
    EXPECT_TRUE(Video()->IsPlaying());
    // Valid only until the frames after the switch, which remove the video; the last check
    // therefore looks it up again through Video().
    GameObject& video = *world().Find("RewardedVideo BlueTicketReward");
    switch (GetParam().ending) {
        case Ending::WatchAndClose:
            EXPECT_FALSE(video.FindInSubtree("CloseButton")->ActiveSelf());
            // Runs past the end of the video. The skip button is gone by then, but the outcome
            // stays empty until the close button is pressed.
            Seconds(8.5);
            EXPECT_FALSE(video.FindInSubtree("SkipButton")->ActiveSelf());
            EXPECT_FALSE(outcome.has_value()) << "the reward waits for the close button";
            video.FindInSubtree("CloseButton")->GetComponent<Button>()->Press();
            break;
        case Ending::Skip: video.FindInSubtree("SkipButton")->GetComponent<Button>()->Press(); break;
        // Loading the same scene again unloads the one the video was opened over. The frames below
        // carry this out, and the panel reports Failed as it goes.
        case Ending::LeaveTheScreen: world().LoadScene("AdTab"); break;
    }
    Frame();
    Frame();
    EXPECT_EQ(outcome, GetParam().result);
    EXPECT_EQ(Video(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, SandboxVideoEnding, ::testing::ValuesIn(ENDINGS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arc::test
