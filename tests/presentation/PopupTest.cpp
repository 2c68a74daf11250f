/*
 * Opens the message and reward popups from their templates and checks their layout, texts, sounds
 * and closing. A popup goes under an 800 by 600 canvas, its controller fills in the caller's
 * texts, a frame lets it stretch, and pressing Ok leads to its destruction by the end of the next
 * frame. Sounds are read from the recording device, so tests clear its calls before the step they
 * want to observe.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/PopupMessageController.h"
#include "presentation/PopupRewardController.h"
#include "presentation/SubscriptionService.h"

namespace arc {
namespace {

using Kind = AudioCall::Kind;

class PopupTest : public test::GameFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the engine and the scene in which the canvas is then made.
        GameFixture::SetUp();
        EnsureAudioHandler();
        canvas = UiObject("Canvas");
        canvas->rectTransform()->sizeDelta = {800.0f, 600.0f};
    }
    // A popup from its template under the canvas, squeezed into a corner so that the stretch
    // before its first frame shows.
    GameObject* Open(const char* templateName) {
        // The returned object belongs to the world, so callers hold a pointer that goes stale once
        // the popup is closed.
        GameObject* popup = world().Instantiate(world().Library().LoadTemplate(templateName), canvas);
        RectTransform& rect = *popup->rectTransform();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = {40.0f, 30.0f};
        rect.sizeDelta = {100.0f, 100.0f};
        return popup;
    }
    static void PressOk(GameObject& popup) { popup.FindInSubtree("OkButton")->GetComponent<Button>()->Press(); }
    // Lists the clips of Play calls in order and leaves out other kinds of audio call.
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const AudioCall& play : audio.CallsOf(Kind::Play)) clips.push_back(play.clip);
        return clips;
    }
    static std::string Label(GameObject& popup, const char* objectName) {
        return popup.FindInSubtree(objectName)->GetComponent<Text>()->text;
    }

    GameObject* canvas = nullptr;
};

class Listener : public ISubscriptionListener {
public:
    void SubscriptionEventHappened(const std::string& event) override { heard.push_back(event); }
    std::vector<std::string> heard;
};

TEST_F(PopupTest, BothPopupsStretchOverTheirParentAndOkClicksAndDestroysThem) {
    for (const char* name : {"templates/PopupMessage", "templates/PopupReward"}) {
        // A handle, unlike a plain pointer, can still be tested after the object is destroyed,
        // which the check after Ok depends on.
        Handle<GameObject> popup(Open(name));
        Frame();
        // Refers to data inside the popup, so it is read only before Ok is pressed.
        const RectTransform& rect = *popup->rectTransform();
        EXPECT_EQ(rect.anchorMin, Vec2(0.0f, 0.0f)) << name;
        EXPECT_EQ(rect.anchorMax, Vec2(1.0f, 1.0f)) << name;
        EXPECT_EQ(rect.OffsetMin(), Vec2(0.0f, 0.0f)) << name;
        EXPECT_EQ(rect.OffsetMax(), Vec2(0.0f, 0.0f)) << name;
        // With anchors at 0 and 1 and no offsets the popup takes its parent's size, so 100 by 100
        // must have become 800 by 600.
        EXPECT_EQ(rect.LocalRect().Size(), Vec2(800.0f, 600.0f)) << name;

        // Drops what opening the popup played, such as the reward jingle, so that only the click
        // remains to be compared.
        audio.calls.clear();
        PressOk(*popup);
        Frame();
        EXPECT_FALSE(popup) << name;
        EXPECT_EQ(PlayedClips(), std::vector<std::string>{"button-click"}) << name;
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PopupTest, TheCallersTextsAndPictureGoToThePartsFoundByTheirPlace) {
    GameObject* message = Open("templates/PopupMessage");
    // The texts are read back without a frame in between, so the controller must find its parts
    // before the popup's first frame.
    message->GetComponent<PopupMessageController>()->SetHeadlineAndMessage("Oops", "No video now.");
    EXPECT_EQ(Label(*message, "Headline"), "Oops");
    EXPECT_EQ(Label(*message, "Message"), "No video now.");

    audio.calls.clear();
    GameObject* reward = Open("templates/PopupReward");
    reward->GetComponent<PopupRewardController>()->SetRewardInfo("blue-ticket", "2", "Two tickets!");
    Frame();
    EXPECT_EQ(reward->FindInSubtree("Picture")->GetComponent<Image>()->sprite->name, "blue-ticket");
    EXPECT_EQ(Label(*reward, "Amount"), "2");
    EXPECT_EQ(Label(*reward, "Description"), "Two tickets!");
    // The headline is not among the caller's values: it comes from the phrase table.
    EXPECT_EQ(Label(*reward, "Headline"), Language::Instance().GetPhrase("REWARD_POPUP_HEADLINE"));
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"reward-jingle"}) << "the jingle comes with the popup";
}

TEST_F(PopupTest, SubscribersAndButtonListenersHearTheOkClickOnce) {
    GameObject* popup = Open("templates/PopupMessage");
    Listener listener;
    // The controller's own event service is used here, while the counter below listens on the
    // button, so both routes are checked for one press.
    popup->GetComponent<PopupMessageController>()->Events().Subscribe(listener);
    int clicks = 0;
    popup->FindInSubtree("OkButton")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    PressOk(*popup);
    Frame();
    // A second frame after closing would bring out a repeated or late notice.
    Frame();
    EXPECT_EQ(listener.heard, std::vector<std::string>{SubscriptionService::EVENT_POPUP_CLOSED});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace arc
