// The welcome tutorial is a new player's first read: what it promises, the game has. Its texts
// name the assistant chooser (on the course list and in the championship) and the tutorial with
// its first-time reward; each promise is checked against the scene or the rule that keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "race/TutorialDirector.h"
#include "shell/SceneSwitcher.h"

namespace arc {
namespace {

namespace fs = std::filesystem;

std::string ReadResource(const std::string& path) {
    std::ifstream in(fs::path(ARC_SOURCE_DIR) / "resources" / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Phrase(const std::string& language, const std::string& id) {
    std::smatch m;
    const std::string text = ReadResource(language + ".xml");
    return std::regex_search(text, m, std::regex("<phrase id=\"" + id + "\">([^<]*)</phrase>")) ? m[1].str() : "";
}

std::string Scene(const std::string& name) { return ReadResource("scenes/" + name + ".xml"); }

TEST(WelcomePromisesTest, EveryPromiseOfTheWelcomeTextsIsKeptByTheGame) {
    // "Tap my picture on the course list or in the championship": both carry the chooser.
    for (const char* screen : {SceneSwitcher::COURSE_SELECTOR_SCENE, SceneSwitcher::CHAMPIONSHIP_SCENE})
        EXPECT_NE(Scene(screen).find("<AssistantImageController assistantChoiceTemplate=\"templates/AssistantChoice\""),
                  std::string::npos)
            << screen << " offers the assistant chooser";
    // "play the tutorial first ... 50 diamonds the first time": the menu's tutorial is the race.
    EXPECT_NE(Scene(SceneSwitcher::TUTORIAL_RACE_SCENE).find("<TutorialDirector"), std::string::npos);
    EXPECT_NE(Scene("MainMenu").find("onClick=\"OnTutorialClicked\""), std::string::npos);
    const std::string reward = std::to_string(TutorialDirector::REWARD_DIAMONDS);
    for (const char* language : {"language-english", "language-swedish"}) {
        for (const char* id : {"WELCOME_TEXT_1", "WELCOME_TEXT_2", "WELCOME_TEXT_3"})
            EXPECT_FALSE(Phrase(language, id).empty()) << language << " " << id;
        const std::string offer = Phrase(language, "WELCOME_TEXT_3");
        EXPECT_NE(offer.find(" " + reward + " "), std::string::npos) << language << ": " << offer;
    }
}

}  // namespace
}  // namespace arc
