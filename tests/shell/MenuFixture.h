#pragma once
// The main menu and settings scenes as the game loads them, on the headless engine with the
// game's data (GameFixture): a fresh save record in a folder of the test's own, a fixed local
// clock, fake game and purchase services, fresh player handlers, and empty stand-ins for the
// scenes the menus lead to (those screens belong to other parts of the game).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Input.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/services/FakeGameServices.h"
#include "platform/services/FakePurchases.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/CoinHandler.h"
#include "player/CounterComponents.h"
#include "player/DeviceClock.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseHandler.h"
#include "player/SaveHandler.h"
#include "player/StoreComponents.h"
#include "player/TicketHandler.h"
#include "presentation/AudioHandler.h"
#include "shell/ShellComponents.h"

namespace arc::test {

class MenuFixture : public GameFixture {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/arc-menu-XXXXXX";
        saveFolder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(saveFolder);
        ResetHandlers();
        services = std::make_shared<FakeGameServices>();
        GameServices::SetInstance(services);
        purchases = std::make_shared<FakePurchases>();
        Purchases::SetInstance(purchases);
        DeviceClock::Set(DateTime::FromCivil(2026, 3, 14, 12, 0, 0, DateTimeKind::Local));
        GameFixture::SetUp();
        Debug::SetQuietBelow(LogLevel::Error);
        Input::State() = InputState{};
        RegisterCounterComponents();
        RegisterStoreComponents();
        RegisterShellComponents();
        StartEngineServices();
        for (const char* stand_in : {"Title", "CourseSelector", "Championship", "TutorialRace", "tutorial"})
            world().Library().AddDocument(stand_in, std::string("<scene name=\"") + stand_in + "\"/>");
    }
    void TearDown() override {
        GameFixture::TearDown();
        ResetHandlers();
        GameServices::Reset();
        Purchases::Reset();
        DeviceClock::Reset();
        Input::State() = InputState{};
        Debug::SetQuietBelow(LogLevel::Info);
        std::filesystem::remove_all(saveFolder);
    }
    static void ResetHandlers() {
        TicketHandler::Reset();
        DiamondHandler::Reset();
        CoinHandler::Reset();
        SaveHandler::Reset();
        PurchaseHandler::Reset();
    }
    // The game's start-up in this engine: the services' pumps and the one sound player.
    void StartEngineServices() {
        InstallGameServicePump(*engine);
        InstallPurchasesPump(*engine);
        EnsureAudioHandler();
    }
    // A restart of the game: a new engine reading the stored preferences anew.
    void Restart() {
        engine.reset();
        PlayerPrefs::Reload();
        engine = std::make_unique<Engine>(backend);
        world().CreateScene("Test");
        StartEngineServices();
        Frame();
    }

    void Load(const char* scene) {
        world().LoadSceneNow(scene, false);
        Frame();
    }
    // The one scene loaded now besides the survivors.
    std::string CurrentScene() {
        return world().SceneCount() > 1 ? world().SceneAt(world().SceneCount() - 1).Name() : "";
    }
    void Press(GameObject* object) {
        ASSERT_NE(object, nullptr);
        Button* button = object->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << object->Name();
        button->Press();
        Frame();
    }
    void Press(const std::string& name) { Press(world().Find(name)); }
    void ReleaseBackKey() {
        backend.Queue([](InputState& input) { input.KeyDown(Key::Escape); });
        Frame();
        backend.Queue([](InputState& input) { input.KeyUp(Key::Escape); });
        Frame();
        Frame();  // the scene switch happens at the end of the frame
    }
    static std::string Label(GameObject* object) {
        Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no label>";
    }
    static std::string Phrase(const char* key) { return Language::Instance().GetPhrase(key); }
    // The record as the save file holds it now.
    static SaveData StoredRecord() {
        SaveHandler::Reset();
        SaveHandler::Instance().InitLoad();
        return SaveHandler::Instance().GetSaveData();
    }
    static SaveData& Record() { return SaveHandler::Instance().GetSaveData(); }
    // A record past the welcome tutorial, with today's daily reward collected.
    static void ReturningPlayer(int rewardsBeforeToday) {
        SaveData& data = Record();
        data.hasNeverViewedWelcomeTutorial = false;
        data.rewardGivenDates.clear();
        for (int i = 0; i < rewardsBeforeToday; ++i) data.rewardGivenDates.push_back(260301 + i);
        data.rewardGivenDates.push_back(DeviceClock::Today());
    }
    static void WinTrophies(int trophies) {
        auto entry = CourseStatisticHandler::Instance().GetAllCourseStatistics().begin()->second;
        entry->clearedChallenges.clear();
        for (int i = 0; i < trophies; ++i) entry->clearedChallenges.push_back("challenge-" + std::to_string(i));
    }

    std::string saveFolder;
    std::shared_ptr<FakeGameServices> services;
    std::shared_ptr<FakePurchases> purchases;
};

}  // namespace arc::test
