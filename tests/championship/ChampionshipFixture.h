#pragma once
// A small championship catalogue, a fresh save record in a folder of the test's own, seeded
// draws and quiet logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "championship/ChampionshipHandler.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "player/SaveHandler.h"
#include "presentation/Language.h"

namespace arc::test {

// Championship "1": eight computer drivers D1 ... D8 (rank = number), two events; laps 1 and 2.
// Championship "2": two drivers, one event.
inline const char* SMALL_CHAMPIONSHIPS = R"(<?xml version="1.0"?>
<championships>
  <championship id="1">
    <name>CHAMPIONSHIP_KV6_SERIES</name>
    <prizeMoney rank="900|800|700|600|500|400|300|200|100" cleanRace="50" unusedTurns="25"/>
    <lapsQualification>1</lapsQualification><lapsFinal>2</lapsFinal>
    <rewards rank="30|20|10"/>
    <driverList>
      <driver name="D1" rank="1" variation="0.02"/><driver name="D2" rank="2" variation="0.03"/>
      <driver name="D3" rank="3" variation="0.04"/><driver name="D4" rank="4" variation="0.05"/>
      <driver name="D5" rank="5" variation="0.05"/><driver name="D6" rank="6" variation="0.05"/>
      <driver name="D7" rank="7" variation="0.05"/><driver name="D8" rank="8" variation="0.1"/>
    </driverList>
    <courseList>
      <course id="first"><number>1</number><scenePath>test-course</scenePath><maxTurnsQual>5</maxTurnsQual><maxTurnsFinal>9</maxTurnsFinal>
        <rankTimesQual times="30|31|32|33|34|35|36|37"/><rankTimesFinal times="60|61|62|63|64|65|66|67"/></course>
      <course id="second"><number>2</number><scenePath>test-course</scenePath><maxTurnsQual>5</maxTurnsQual><maxTurnsFinal>9</maxTurnsFinal>
        <rankTimesQual times="30|31|32|33|34|35|36|37"/><rankTimesFinal times="60|61|62|63|64|65|66|67"/></course>
    </courseList>
  </championship>
  <championship id="2">
    <prizeMoney rank="10|5|1" cleanRace="0" unusedTurns="0"/>
    <driverList><driver name="E1" rank="1" variation="0"/><driver name="E2" rank="2" variation="0"/></driverList>
    <courseList><course id="only"><number>1</number><rankTimesQual times="40|41"/><rankTimesFinal times="80|81"/></course></courseList>
  </championship>
</championships>)";

class ChampionshipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        Resources::SetFolders(ARC_RESOURCE_DIR, "");
        Language::Reset();
        char pattern[] = "/tmp/arc-championship-XXXXXX";
        folder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(folder);
        SaveHandler::Reset();
        ChampionshipHandler::InstallFrom(SMALL_CHAMPIONSHIPS).SetRandom(std::make_unique<SeededChampionshipRandom>(7));
    }
    void TearDown() override {
        SaveHandler::KeepRecord(SaveHandler::Keeping::InFile);
        SaveHandler::Reset();
        ChampionshipHandler::Reset();
        Language::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
        std::filesystem::remove_all(folder);
    }

    ChampionshipHandler& Handler() { return ChampionshipHandler::Instance(); }
    ChampionshipStatus& Status() { return Handler().GetCurrentStatus(); }
    ChampionshipEvent& Event() { return *Handler().GetCurrentEvent(); }
    const ChampionshipData& Championship() { return *Handler().GetCurrentChampionshipData(); }

    // The current event with these computer qualifying and final heat times (D1, D2, ... in
    // order) and the player's heats, completed and followed by the next event.
    void FinishEvent(float playerQual, float playerFinal, std::vector<float> qual, std::vector<float> final,
                     bool clean = true, bool unusedTurns = false) {
        ChampionshipEvent& event = Event();
        for (size_t i = 0; i < qual.size(); ++i)
            event.driversQualifyingResults.push_back(std::make_shared<DriverResult>("D" + std::to_string(i + 1), qual[i]));
        for (size_t i = 0; i < final.size(); ++i)
            event.driversFinalResults.push_back(std::make_shared<DriverResult>("D" + std::to_string(i + 1), final[i]));
        Status().RegisterQualifyingTime(playerQual);
        Status().StartFinalHeat();
        Status().ReportFinalHeatTime(playerFinal, clean, unusedTurns);
        Status().StartNextEvent(Championship());
    }

    std::string folder;
};

}  // namespace arc::test
