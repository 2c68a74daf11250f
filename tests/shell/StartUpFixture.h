#pragma once
// The start-up screens on the game's headless engine with its real scenes: every component type
// of the game, the UI (for taps), the game-services pump with a fake game service, fake ads and
// analytics, a save folder of the test's own, fresh player handlers, and every log line kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameSetup.h"
#include "championship/ChampionshipHandler.h"
#include "platform/Device.h"
#include "platform/SceneLibrary.h"
#include "platform/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeGameServices.h"
#include "platform/services/FakeRewardedAds.h"
#include "platform/services/RewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/DiamondHandler.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "shell/DebugMode.h"
#include "shell/SceneSwitcher.h"

namespace arc::test {

class StartUpTest : public GameFixture {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/arc-startup-XXXXXX";
        saveFolder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(saveFolder);
        ResetServices();
        GameServices::SetInstance(services);
        RewardedAds::SetInstance(std::make_shared<FakeRewardedAds>());
        Analytics::SetInstance(std::make_shared<FakeAnalytics>());
        DebugMode::SetFromCommandLine(false);
        GameFixture::SetUp();
        Debug::SetSink([this](LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        GameSetup::RegisterComponents();
        Screen::SetWindowPixelSize(540, 960);
        ui = &InstallUi(*engine);
        InstallGameServicePump(*engine);
    }
    void TearDown() override {
        GameFixture::TearDown();
        ResetServices();
        DebugMode::SetFromCommandLine(false);
        std::filesystem::remove_all(saveFolder);
    }
    static void ResetServices() {
        ChampionshipHandler::Reset();
        RewardedAdHandler::Reset();
        DiamondHandler::Reset();
        TicketHandler::Reset();
        SaveHandler::Reset();
        GameServices::Reset();
        RewardedAds::Reset();
        Analytics::Reset();
    }

    // Loads a scene of the game as the switcher would and runs its first frame.
    void Open(const std::string& scene) {
        world().LoadSceneNow(scene, false);
        Frame();
    }
    // The name of the screen that is loaded now (scene 0 holds the survivors).
    std::string CurrentScreen() { return world().SceneCount() > 1 ? world().SceneAt(1).Name() : std::string(); }
    GameObject* Find(const std::string& name) { return world().Find(name); }
    bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    std::string Label(const std::string& name) {
        GameObject* o = Find(name);
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no label " + name + ">";
    }
    void Press(const std::string& buttonName) {
        GameObject* o = Find(buttonName);
        ASSERT_NE(o, nullptr) << buttonName;
        ASSERT_NE(o->GetComponent<Button>(), nullptr) << buttonName;
        o->GetComponent<Button>()->Press();
    }
    Vec2 Centre(const std::string& name) {
        Vec2 c[4];
        Find(name)->rectTransform()->WorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // A finger down and up on the middle of the object, as the player taps it.
    void Tap(const std::string& name) {
        const Vec2 at = Centre(name);
        backend.Queue([at](InputState& s) { s.FingerDown(1, at); });
        Frame();
        backend.Queue([at](InputState& s) { s.FingerUp(1, at); });
        Frame();
    }
    // What a tap on the middle of the object would reach.
    GameObject* TapTarget(const std::string& name) { return ui->Raycast(Centre(name)); }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
    std::string saveFolder;
    std::vector<std::string> lines;
    UiSystem* ui = nullptr;
};

}  // namespace arc::test
