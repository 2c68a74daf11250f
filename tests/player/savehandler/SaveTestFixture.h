#pragma once
// A save handler on a fresh data folder, with a fake game service and a captured debug log.
// The game clock starts at zero and moves only when a test calls Advance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/services/FakeGameServices.h"
#include "player/SaveHandler.h"

namespace arc::test {

struct LogLine {
    LogLevel level;
    std::string text;
};

// A temporary folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "arc-save-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

inline std::vector<uint8_t> Bytes(const SaveData& record) { return record.Serialize(); }

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(Storage::WriteAtomically(path, std::string(bytes.begin(), bytes.end())));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::optional<std::string> text = Storage::ReadAll(path);
    return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

// The record a file holds, and whether it read completely.
inline bool ReadRecord(const std::string& path, SaveData& record) {
    if (!Storage::Exists(path)) return false;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return record.Load(std::span<const uint8_t>(bytes)).Ok();
}

inline SaveData RecordWithCoins(int32_t coins) {
    SaveData record;
    record.coinsCount = coins;
    return record;
}

class SaveHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        previousDataPath = Storage::PersistentDataPath();
        Storage::SetPersistentDataPath(folder.path + "/data");
        fake = std::make_shared<FakeGameServices>();
        GameServices::SetInstance(fake);
        SaveHandler::Reset();
        Debug::SetSink([this](LogLevel level, std::string_view text) { logs.push_back({level, std::string(text)}); });
    }
    void TearDown() override {
        Debug::SetSink({});
        SaveHandler::KeepRecord(SaveHandler::Keeping::InFile);
        SaveHandler::Reset();
        GameServices::Reset();
        Storage::SetPersistentDataPath(previousDataPath);
        Time::Reset();
    }

    SaveHandler& Handler() { return SaveHandler::Instance(); }
    SaveData& Record() { return Handler().GetSaveData(); }
    std::string DataFolder() const { return folder.path + "/data"; }
    std::string FilePath() const { return DataFolder() + "/gamesave"; }

    // Moves the game clock by one frame of `seconds`.
    void Advance(double seconds) { Time::AdvanceFrame(static_cast<float>(seconds)); }
    void Pump(int times = 1) {
        for (int i = 0; i < times; i++) PumpGameServiceCallbacks();
    }

    bool Logged(const std::string& text, std::optional<LogLevel> level = std::nullopt) const {
        for (const LogLine& line : logs) {
            if (line.text == text && (!level || line.level == *level)) return true;
        }
        return false;
    }
    // The texts logged since the last call (or since SetUp).
    std::vector<std::string> TakeLog() {
        std::vector<std::string> texts;
        for (size_t i = taken; i < logs.size(); i++) texts.push_back(logs[i].text);
        taken = logs.size();
        return texts;
    }

    TempFolder folder;
    std::shared_ptr<FakeGameServices> fake;
    std::vector<LogLine> logs;

private:
    std::string previousDataPath;
    size_t taken = 0;
};

}  // namespace arc::test
