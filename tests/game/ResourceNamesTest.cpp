// Every scene and template file builds with the game's components, and every image and sound
// that code or scene files name exists in the built assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "GameSetup.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace arc {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Scene names as the library knows them: paths under resources/scenes without ".xml".
std::vector<std::string> SceneNames() {
    const fs::path root = fs::path(ARC_SOURCE_DIR) / "resources" / "scenes";
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".xml") continue;
        std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        engine = std::make_unique<Engine>(backend);
        GameSetup::Install(*engine);
    }
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
};

TEST_F(GameDataTest, EverySceneAndTemplateFileBuilds) {
    const auto names = SceneNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        World& world = engine->GetWorld();
        try {
            if (name.rfind("templates/", 0) == 0) {
                world.CreateScene("host", false);
                world.Instantiate(world.Library().LoadTemplate(name), nullptr);
            } else {
                // Course scenes load on top of a race scene; alone they must still build.
                world.LoadSceneNow(name, false);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

TEST_F(GameDataTest, EveryImageAndSoundThatCodeNamesExists) {
    const std::regex patterns[] = {
        std::regex(R"re(GetSprite\("([^"]+)"\))re"),
        std::regex(R"re(GetAudioClip\("([^"]+)"\))re"),
        std::regex(R"re(SetRewardInfo\("([^"]+)")re"),
        std::regex(R"re(ImageUrl\(\)[^{;]*\{\s*return "([^"]+)";)re"),
    };
    std::set<std::string> missing;
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ARC_SOURCE_DIR) / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = ReadFile(entry.path());
        for (const std::regex& re : patterns) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
                const std::string name = (*it)[1];
                ++checked;
                if (!Resources::HasSprite(name) && !Resources::HasAudioClip(name))
                    missing.insert(entry.path().filename().string() + ": " + name);
            }
        }
    }
    EXPECT_GT(checked, 0u);
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string all;
        for (const auto& m : missing) all += m + "\n";
        return all;
    }();
}

}  // namespace
}  // namespace arc
