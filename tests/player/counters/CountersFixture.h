#pragma once
// The game's headless engine (GameFixture) with a fresh save record in a folder of the test's
// own, a fixed local clock, fresh player handlers, the counter types registered, the sound
// player and a "Canvas" to put pieces under.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameFixture.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/CoinHandler.h"
#include "player/CounterComponents.h"
#include "player/DeviceClock.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/AudioHandler.h"

namespace arc::test {

inline DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::Local);
}

class CountersTest : public GameFixture {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/arc-counters-XXXXXX";
        saveFolder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(saveFolder);
        ResetHandlers();
        DeviceClock::Set(At(2026, 12, 23, 14, 0));
        GameFixture::SetUp();
        Debug::SetQuietBelow(LogLevel::Error);
        RegisterCounterComponents();
        EnsureAudioHandler();
        canvas = UiObject("Canvas");
        canvas->rectTransform()->sizeDelta = {1080.0f, 1920.0f};
    }
    void TearDown() override {
        GameFixture::TearDown();  // the engine goes first: its pieces still talk to the handlers
        ResetHandlers();
        DeviceClock::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
        std::filesystem::remove_all(saveFolder);
    }
    static void ResetHandlers() {
        TicketHandler::Reset();
        DiamondHandler::Reset();
        CoinHandler::Reset();
        SaveHandler::Reset();
    }

    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }
    GameObject* Open(const std::string& templateName) {
        return world().Instantiate(world().Library().LoadTemplate(templateName), canvas);
    }
    static std::string Label(GameObject& root, const char* objectName) {
        GameObject* found = root.FindInSubtree(objectName);
        Text* text = found ? found->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no label " + std::string(objectName) + ">";
    }
    // Moves the device clock and lets the game see a second go by.
    void ClockSecond() {
        DeviceClock::Advance(1);
        Seconds(1.1);
    }

    std::string saveFolder;
    GameObject* canvas = nullptr;
};

}  // namespace arc::test
