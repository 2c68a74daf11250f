#pragma once
// A small catalogue of three courses, a fresh save record in a folder of the test's own, and
// quiet logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "player/SaveHandler.h"

namespace arc::test {

// Palm Island 1: open from the start; three challenges (a time, a turn and a two-condition one).
// Palm Island 2: opens at 2 trophies. Desert 1: opens at 4 trophies, no challenges.
inline const char* SMALL_CATALOGUE = R"(<?xml version="1.0"?>
<courses>
  <course>
    <name>Palm Island 1</name><number>1</number><scenePath>PalmIsland1</scenePath>
    <maxTurns>5</maxTurns><unlockTrophyAmount>0</unlockTrophyAmount>
    <challenges>
      <challenge id="PI1_TIME" time="20"/>
      <challenge id="PI1_TURNS" turns="3"/>
      <challenge id="PI1_FLAGS_FAST" time="15" flags="2"/>
    </challenges>
  </course>
  <course>
    <name>Palm Island 2</name><number>2</number><scenePath>PalmIsland2</scenePath>
    <maxTurns>5</maxTurns><unlockTrophyAmount>2</unlockTrophyAmount>
    <challenges><challenge id="PI2_TURNS" turns="2"/></challenges>
  </course>
  <course>
    <name>Desert 1</name><number>3</number><scenePath>Desert1</scenePath>
    <maxTurns>5</maxTurns><unlockTrophyAmount>4</unlockTrophyAmount>
  </course>
</courses>)";

class CourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        char pattern[] = "/tmp/arc-courses-XXXXXX";
        folder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(folder);
        SaveHandler::Reset();
        CourseHandler::InstallFrom(SMALL_CATALOGUE);
    }
    void TearDown() override {
        SaveHandler::Reset();
        CourseHandler::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
        std::filesystem::remove_all(folder);
    }
    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }

    std::string folder;
};

}  // namespace arc::test
