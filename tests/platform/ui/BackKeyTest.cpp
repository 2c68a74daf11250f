#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/BackKey.h"
#include "platform/ui/BackKeyButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace arc {
namespace {

using test::UiEngine;

// A screen with a back button, and two popups over it, each with a close button that the back
// key presses; the fixture writes down which button acted.
struct BackKeyScreen {
    UiEngine t;
    std::vector<std::string> pressed;

    BackKeyScreen() { BackKey::Reset(); }

    GameObject* AddPanel(const std::string& name, bool active = true, bool step = true) {
        GameObject* panel = UiEngine::AddUi(t.canvas, name, {0, 0, 1080, 1920});
        panel->AddComponent<Image>();
        GameObject* close = UiEngine::AddUi(panel, name + "Close", {0, 0, 100, 100});
        close->AddComponent<Image>();
        close->AddComponent<Button>()->onClick.AddListener([this, name] { pressed.push_back(name); });
        close->AddComponent<BackKeyButton>();
        panel->SetActive(active);
        if (step) t.Frame();
        return panel;
    }
    void PressBack() {
        t.backend.Queue([](InputState& s) { s.KeyDown(Key::Escape); });
        t.Frame();
        t.backend.Queue([](InputState& s) { s.KeyUp(Key::Escape); });
        t.Frame();
    }
};

TEST(BackKeyTest, APressReachesTheLastShownPanelOnlyAndOnlyOnRelease) {
    BackKeyScreen s;
    s.AddPanel("Screen");
    GameObject* popup = s.AddPanel("Popup");
    s.t.backend.Queue([](InputState& in) { in.KeyDown(Key::Escape); });
    s.t.Frame();
    EXPECT_TRUE(s.pressed.empty()) << "the key going down does nothing";
    s.t.backend.Queue([](InputState& in) { in.KeyUp(Key::Escape); });
    s.t.Frame();
    EXPECT_EQ(s.pressed, std::vector<std::string>{"Popup"});
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape)) << "the press is consumed: nothing else sees it";

    s.t.world().Destroy(popup);
    s.PressBack();
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"Popup", "Screen"})) << "a destroyed popup is passed";
}

TEST(BackKeyTest, TheMostRecentlyShownPanelWinsWhateverTheOrderOfRegistration) {
    BackKeyScreen s;
    GameObject* info = s.AddPanel("InfoPage", false);  // a page of the screen, hidden at first
    s.AddPanel("Screen");
    s.PressBack();
    EXPECT_EQ(s.pressed.back(), "Screen");

    info->SetActive(true);
    s.t.Frame();
    s.PressBack();
    EXPECT_EQ(s.pressed.back(), "InfoPage") << "shown after the screen";
    info->SetActive(false);
    s.t.Frame();
    s.PressBack();
    EXPECT_EQ(s.pressed.back(), "Screen");
    EXPECT_EQ(s.pressed.size(), 3u);
}

TEST(BackKeyTest, AStopOrADisabledButtonKeepsThePressFromTheScreenBehind) {
    BackKeyScreen s;
    s.AddPanel("Screen");
    GameObject* walkthrough = s.AddPanel("Walkthrough");
    walkthrough->GetComponentInChildren<Button>()->interactable = false;
    s.PressBack();
    EXPECT_TRUE(s.pressed.empty()) << "the top button is not interactable";

    GameObject* tutorial = UiEngine::AddUi(s.t.canvas, "Tutorial", {0, 0, 1080, 1920});
    tutorial->AddComponent<BackKeyStop>();
    walkthrough->GetComponentInChildren<Button>()->interactable = true;
    s.t.Frame();
    s.PressBack();
    EXPECT_TRUE(s.pressed.empty()) << "a stop takes the press";
    EXPECT_EQ(BackKey::Target(), tutorial->GetComponent<BackKeyStop>());
}

TEST(BackKeyTest, AnActionThatOpensTheNextScreenDoesNotPassThePressOn) {
    BackKeyScreen s;
    GameObject* next = nullptr;
    GameObject* screen = UiEngine::AddUi(s.t.canvas, "Screen", {0, 0, 1080, 1920});
    Image* owner = screen->AddComponent<Image>();
    BackKey::Register(*owner, [&] {
        s.pressed.push_back("Screen");
        next = s.AddPanel("Next", true, false);  // the screen it leads to registers at once
    });
    s.t.Frame();
    s.t.backend.Queue([](InputState& in) { in.KeyDown(Key::Escape); });
    s.t.Frame();
    s.t.backend.Queue([](InputState& in) { in.KeyUp(Key::Escape); });
    s.t.Frame();
    s.t.Frames(3);
    EXPECT_EQ(s.pressed, std::vector<std::string>{"Screen"});
    ASSERT_NE(next, nullptr);
}

}  // namespace
}  // namespace arc
