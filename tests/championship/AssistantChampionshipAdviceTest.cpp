// The assistant's advice in the championship hub, read from the championship in progress.
#include <gtest/gtest.h>

#include <string>

#include "ChampionshipFixture.h"
#include "player/SaveHandler.h"
#include "presentation/AssistantHandler.h"

namespace arc::test {
namespace {

// The small catalogue's championship "1" with two more events: four in all.
std::string FourEventChampionships() {
    std::string xml = SMALL_CHAMPIONSHIPS;
    const std::string second = "<course id=\"second\"><number>2</number>";
    const size_t at = xml.find(second);
    const size_t end = xml.find("</course>", at) + std::string("</course>").size();
    std::string extra;
    for (int n : {3, 4}) {
        std::string course = xml.substr(at, end - at);
        course.replace(course.find("second"), 6, "extra" + std::to_string(n));
        course.replace(course.find("<number>2</number>"), 18, "<number>" + std::to_string(n) + "</number>");
        extra += course;
    }
    xml.insert(end, extra);
    return xml;
}

const std::vector<float> COMPUTER_QUAL = {30, 31, 32, 33, 34, 35, 36, 37};
const std::vector<float> COMPUTER_FINAL = {60, 61, 62, 63, 64, 65, 66, 67};

class AssistantChampionshipAdviceTest : public ChampionshipTest {
protected:
    void SetUp() override {
        ChampionshipTest::SetUp();
        AssistantHandler::Reset();
        // Advice that the rules pick at random reads as this marker.
        AssistantHandler::Instance().SetIntegerDraw([](int, int) { return 1; });
    }
    void TearDown() override {
        AssistantHandler::Reset();
        ChampionshipTest::TearDown();
    }
    std::string Advice() { return AssistantHandler::Instance().GetChampionshipText(); }
    static std::string Phrase(const char* id) { return Language::Instance().GetPhrase(id); }
    void Win() { FinishEvent(20, 50, COMPUTER_QUAL, COMPUTER_FINAL); }
    void Lose() { FinishEvent(90, 190, COMPUTER_QUAL, COMPUTER_FINAL); }
};

TEST_F(AssistantChampionshipAdviceTest, TheLastEventAndTheEndFollowTheStandings) {
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_1"));  // a fresh championship: a random tip
    Win();
    // Event 2 of 2 is the last: the player leads on points.
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_7"));
    Win();
    EXPECT_EQ(Status().GetState(), ChampionshipStatus::ChampionshipState::ChampionshipFinished);
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_10"));

    Handler().ArchiveAndStartNew("1");
    Lose();
    // The player scored nothing and the winner of event 1 is far ahead.
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_9"));
    Lose();
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_11"));
}

TEST_F(AssistantChampionshipAdviceTest, AnEventWinIsPraisedBeforeTheNextEventsFirstHeatOnly) {
    ChampionshipHandler::InstallFrom(FourEventChampionships()).SetRandom(std::make_unique<SeededChampionshipRandom>(7));
    Win();
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_5"));  // the first event win ever
    Status().RegisterQualifyingTime(25);
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_1"));  // heats of event 2 under way
    Status().StartFinalHeat();
    Status().ReportFinalHeatTime(55, true, false);
    Status().StartNextEvent(Championship());
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_6"));  // a later event win
}

TEST_F(AssistantChampionshipAdviceTest, WithoutAGreenTicketTheAdviceIsAboutTickets) {
    SaveData& data = SaveHandler::Instance().GetSaveData();
    data.ticketCareerCount = 0;
    data.ticketCareerFreeCount = 0;
    EXPECT_EQ(Advice(), Phrase("CHAMPIONSHIP_ASSISTANT_TEXT_13"));
}

}  // namespace
}  // namespace arc::test
