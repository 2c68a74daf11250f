#pragma once
// A fresh save record in a folder of the test's own, a fixed local clock, fresh handlers, and a
// recorder of the events the handlers send.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "player/CoinHandler.h"
#include "player/DeviceClock.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc::test {

struct EventRecorder : ISubscriptionListener {
    std::map<std::string, int> counts;
    void SubscriptionEventHappened(const std::string& eventIdentifier) override { ++counts[eventIdentifier]; }
    int Count(const std::string& event) const {
        const auto found = counts.find(event);
        return found == counts.end() ? 0 : found->second;
    }
};

inline DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::Local);
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        char pattern[] = "/tmp/arc-model-XXXXXX";
        folder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(folder);
        ResetHandlers();
        DeviceClock::Set(At(2026, 12, 23, 14, 0));
    }
    void TearDown() override {
        ResetHandlers();
        DeviceClock::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
        std::filesystem::remove_all(folder);
    }
    static void ResetHandlers() {
        TicketHandler::Reset();
        DiamondHandler::Reset();
        CoinHandler::Reset();
        SaveHandler::Reset();
    }

    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }
    // Whether a save happened since the save file was last removed.
    bool Saved() const { return std::filesystem::exists(SaveFilePath()); }
    void ForgetSaveFile() const { std::filesystem::remove(SaveFilePath()); }
    std::string SaveFilePath() const { return folder + "/gamesave"; }

    std::string folder;
};

}  // namespace arc::test
