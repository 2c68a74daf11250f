// The assistant: the advice rules of the course selector and the championship hub, and the
// choice kept in the save record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CourseFixture.h"
#include "player/SaveLocalFile.h"
#include "presentation/AssistantHandler.h"

namespace arc::test {
namespace {

using Advice = AssistantHandler::Advice;
using Situation = AssistantHandler::ChampionshipSituation;

// A draw that always gives `value` and remembers the ranges it was asked for.
struct FixedDraw {
    int value;
    std::vector<std::pair<int, int>>* asked;
    int operator()(int lo, int hi) const {
        asked->emplace_back(lo, hi);
        return value;
    }
};

TEST(AssistantAdvice, CourseSelectorAdviceFollowsTicketsThenTrophies) {
    struct Case {
        int trophies, blueTickets;
        Advice expected;
    };
    const Advice random4{"CHALLENGE_ASSISTANT_TEXT_4", ""};
    const Case cases[] = {
        {0, 5, {"CHALLENGE_ASSISTANT_TEXT_7", ""}},  // a fresh save
        {7, 5, {"CHALLENGE_ASSISTANT_TEXT_7", ""}},
        {8, 5, {"CHALLENGE_ASSISTANT_TEXT_5", "10"}},
        {9, 1, {"CHALLENGE_ASSISTANT_TEXT_5", "10"}},
        {10, 1, random4},
        {45, 5, random4},
        {46, 5, {"CHALLENGE_ASSISTANT_TEXT_5", "50"}},
        {48, 5, {"CHALLENGE_ASSISTANT_TEXT_5", "50"}},
        {99, 5, {"CHALLENGE_ASSISTANT_TEXT_5", "100"}},
        {145, 5, {"CHALLENGE_ASSISTANT_TEXT_5", "150"}},
        {199, 5, {"CHALLENGE_ASSISTANT_TEXT_5", "200"}},
        {200, 5, random4},
        // Without a blue ticket the advice is about tickets, whatever the trophies.
        {0, 0, {"CHAMPIONSHIP_ASSISTANT_TEXT_13", ""}},
        {7, 0, {"CHAMPIONSHIP_ASSISTANT_TEXT_13", ""}},
        {8, 0, {"CHAMPIONSHIP_ASSISTANT_TEXT_13", ""}},
        {45, 0, {"CHAMPIONSHIP_ASSISTANT_TEXT_13", ""}},
        {48, 0, {"CHAMPIONSHIP_ASSISTANT_TEXT_13", ""}},
        {199, 0, {"CHAMPIONSHIP_ASSISTANT_TEXT_13", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trophies) + " trophies, " + std::to_string(c.blueTickets) + " tickets");
        std::vector<std::pair<int, int>> asked;
        const Advice advice = AssistantHandler::ChallengeAdvice(c.trophies, c.blueTickets, FixedDraw{4, &asked});
        EXPECT_EQ(advice.phraseId, c.expected.phraseId);
        EXPECT_EQ(advice.param, c.expected.param);
        // Only the random rule draws, and it draws from one to six.
        const std::vector<std::pair<int, int>> expectedDraws =
            advice == random4 ? std::vector<std::pair<int, int>>{{1, 6}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(asked, expectedDraws);
    }
}

TEST(AssistantAdvice, EveryRandomPickOfBothScreensIsReachable) {
    const std::vector<std::string> selector = {
        "CHALLENGE_ASSISTANT_TEXT_1", "CHALLENGE_ASSISTANT_TEXT_2",     "CHALLENGE_ASSISTANT_TEXT_3",
        "CHALLENGE_ASSISTANT_TEXT_4", "CHAMPIONSHIP_ASSISTANT_TEXT_12", "CHALLENGE_ASSISTANT_TEXT_6"};
    const std::vector<std::string> hub = {
        "CHAMPIONSHIP_ASSISTANT_TEXT_1",  "CHAMPIONSHIP_ASSISTANT_TEXT_2",  "CHAMPIONSHIP_ASSISTANT_TEXT_3",
        "CHAMPIONSHIP_ASSISTANT_TEXT_4",  "CHAMPIONSHIP_ASSISTANT_TEXT_12", "CHALLENGE_ASSISTANT_TEXT_3",
        "CHAMPIONSHIP_ASSISTANT_TEXT_14", "CHAMPIONSHIP_ASSISTANT_TEXT_15", "CHAMPIONSHIP_ASSISTANT_TEXT_16"};
    std::vector<std::pair<int, int>> asked;
    Situation midChampionship;
    midChampionship.greenTickets = 3;
    for (int r = 1; r <= 9; ++r) {
        if (r <= 6) {
            EXPECT_EQ(AssistantHandler::ChallengeAdvice(20, 1, FixedDraw{r, &asked}).phraseId, selector[r - 1]);
        }
        EXPECT_EQ(AssistantHandler::ChampionshipAdvice(midChampionship, FixedDraw{r, &asked}).phraseId, hub[r - 1]);
    }
    // A draw outside the range never reads past the list.
    EXPECT_EQ(AssistantHandler::ChallengeAdvice(20, 1, FixedDraw{99, &asked}).phraseId, selector.back());
    EXPECT_EQ(AssistantHandler::ChampionshipAdvice(midChampionship, FixedDraw{0, &asked}).phraseId, hub.front());
}

TEST(AssistantAdvice, ChampionshipHubAdviceFollowsTheStateOfTheChampionship) {
    // The standings of a last event: the player's points against the best computer driver's.
    auto lastEvent = [](int player, int leader) {
        Situation s;
        s.greenTickets = 2;
        s.lastEvent = true;
        if (leader > player) s.standings = {{false, leader}, {true, player}, {false, 3}};
        else s.standings = {{true, player}, {false, leader}, {false, 3}};
        return s;
    };
    auto afterWin = [](int courseWins, bool atFirstHeat) {
        Situation s;
        s.greenTickets = 2;
        s.wonPreviousEvent = true;
        s.atFirstQualifyingHeat = atFirstHeat;
        s.courseWins = courseWins;
        return s;
    };
    auto finished = [](bool playerLeads, int greenTickets) {
        Situation s;
        s.finished = true;
        s.playerLeads = playerLeads;
        s.greenTickets = greenTickets;
        s.lastEvent = true;
        return s;
    };
    Situation noTickets = lastEvent(10, 30);
    noTickets.greenTickets = 0;
    Situation nobodyScored = lastEvent(0, 0);
    nobodyScored.standings = {{true, 0}, {false, 0}, {false, 0}};
    Situation playerWithoutPoints;  // the best other driver scored, the player did not
    playerWithoutPoints.greenTickets = 1;
    playerWithoutPoints.lastEvent = true;
    playerWithoutPoints.standings = {{false, 7}, {false, 5}, {true, 0}};

    struct Case {
        const char* what;
        Situation situation;
        const char* expected;
    };
    const Case cases[] = {
        {"2 points behind on the last event", lastEvent(20, 22), "CHAMPIONSHIP_ASSISTANT_TEXT_7"},
        {"leading on the last event", lastEvent(30, 22), "CHAMPIONSHIP_ASSISTANT_TEXT_7"},
        {"3 points behind", lastEvent(20, 23), "CHAMPIONSHIP_ASSISTANT_TEXT_8"},
        {"5 points behind", lastEvent(20, 25), "CHAMPIONSHIP_ASSISTANT_TEXT_8"},
        {"6 points behind", lastEvent(20, 26), "CHAMPIONSHIP_ASSISTANT_TEXT_9"},
        {"nobody has scored yet", nobodyScored, "CHAMPIONSHIP_ASSISTANT_TEXT_7"},
        {"7 behind with no points of one's own", playerWithoutPoints, "CHAMPIONSHIP_ASSISTANT_TEXT_9"},
        {"first event win, before the next event's first heat", afterWin(1, true), "CHAMPIONSHIP_ASSISTANT_TEXT_5"},
        {"a later event win", afterWin(4, true), "CHAMPIONSHIP_ASSISTANT_TEXT_6"},
        {"an event win, heats of the next event under way", afterWin(1, false), "CHAMPIONSHIP_ASSISTANT_TEXT_2"},
        {"finished and won", finished(true, 0), "CHAMPIONSHIP_ASSISTANT_TEXT_10"},
        {"finished and lost", finished(false, 5), "CHAMPIONSHIP_ASSISTANT_TEXT_11"},
        {"no green ticket", noTickets, "CHAMPIONSHIP_ASSISTANT_TEXT_13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int, int>> asked;
        EXPECT_EQ(AssistantHandler::ChampionshipAdvice(c.situation, FixedDraw{2, &asked}).phraseId, c.expected);
    }
}

class AssistantHandlerTest : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        AssistantHandler::Reset();
    }
    void TearDown() override {
        AssistantHandler::Reset();
        CourseTest::TearDown();
    }
};

struct EventCounter : ISubscriptionListener {
    std::vector<std::string> heard;
    void SubscriptionEventHappened(const std::string& event) override { heard.push_back(event); }
};

TEST_F(AssistantHandlerTest, AFreshSaveHasTheFirstAssistantAndAnUnknownIdShowsTheFirstPortrait) {
    AssistantHandler& assistant = AssistantHandler::Instance();
    EXPECT_EQ(assistant.GetAssistantId(), "ASSISTANT_FEMALE_1");
    EXPECT_EQ(assistant.GetImageUrl(), "characters/female-assistant-1");
    const char* unknown[] = {"ASSISTANT_ROBOT_9", "", "assistant_male_1"};
    for (const char* id : unknown) {
        Data().assistantId = id;
        EXPECT_EQ(assistant.GetImageUrl(), "characters/female-assistant-1") << id;
    }
    for (const auto& character : AssistantHandler::CHARACTERS) {
        Data().assistantId = character.id;
        EXPECT_EQ(assistant.GetImageUrl(), character.imageUrl);
    }
}

TEST_F(AssistantHandlerTest, AChangeIsSavedToDiskBeforeItIsAnnounced) {
    AssistantHandler& assistant = AssistantHandler::Instance();
    EventCounter listener;
    std::string onDiskWhenHeard;
    struct DiskReader : ISubscriptionListener {
        std::string folder;
        std::string* out = nullptr;
        void SubscriptionEventHappened(const std::string&) override {
            SaveData read;
            if (SaveLocalFile(folder, "gamesave").Load(read).loadedFrom == SaveLocalFile::Source::File) *out = read.assistantId;
        }
    } reader;
    reader.folder = folder;
    reader.out = &onDiskWhenHeard;
    assistant.subscriptionService.Subscribe(listener);
    assistant.subscriptionService.Subscribe(reader);

    assistant.ChangeAssistant("ASSISTANT_MALE_2");

    EXPECT_EQ(listener.heard, (std::vector<std::string>{AssistantHandler::EVENT_ASSISTANT_CHANGED}));
    EXPECT_EQ(onDiskWhenHeard, "ASSISTANT_MALE_2");
    EXPECT_EQ(assistant.GetImageUrl(), "characters/male-assistant-2");
}

}  // namespace
}  // namespace arc::test
