#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>

#include "TestWorld.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"

namespace arc {
namespace {

// Images live while a scene uses them: a scene that replaces another gives back the textures
// of the images it neither asks for nor draws once it has settled, and one drawn again later
// is loaded again.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("arc-resources-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "images");
        const unsigned char pixels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        for (const char* name : {"ground", "icon"})
            ASSERT_TRUE(stbi_write_png((folder / "images" / (std::string(name) + ".png")).c_str(), 2, 2, 4, pixels, 8));
        RegisterEngineComponents();
        Resources::Clear();
        Resources::SetFolders("resources", folder.string());
        Resources::SetRenderer(&t.backend.Renderer());
        t.world().Library().AddDocument("race", R"(<scene><object name="ground"><SpriteRenderer sprite="ground"/></object></scene>)");
        t.world().Library().AddDocument("selector", R"(<scene><object name="icon"><SpriteRenderer sprite="icon"/></object></scene>)");
        t.world().Library().AddDocument("popup", R"(<scene><object name="popup"/></scene>)");
    }
    void TearDown() override {
        Resources::Clear();
        Resources::SetRenderer(nullptr);
        std::filesystem::remove_all(folder);
    }
    int Released() { return static_cast<HeadlessRenderer&>(t.backend.Renderer()).releasedTextures; }

    std::filesystem::path folder;
    test::TestEngine t;
};

TEST_F(ResourcesTest, AReplacedScenesImagesGoOnceTheNextSceneHasSettledAndComeBackWhenDrawn) {
    t.world().LoadSceneNow("race", false);
    const Sprite* ground = Resources::GetSprite("ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->texture, 0u);
    t.Frames(100);
    EXPECT_EQ(Released(), 0) << "the scene on show keeps its images";

    t.world().LoadSceneAdditive("popup");  // a scene added on top replaces nothing
    t.Frames(100);
    EXPECT_FALSE(ground->textureReleased);

    t.world().LoadSceneNow("selector", false);
    const Sprite* icon = Resources::GetSprite("icon");
    t.Frames(static_cast<int>(Resources::SCENE_SETTLING_FRAMES) - 2);
    EXPECT_FALSE(ground->textureReleased) << "released before the new scene settled";
    t.Frames(2);
    EXPECT_TRUE(ground->textureReleased);
    EXPECT_EQ(ground->texture, 0u);
    EXPECT_EQ(Released(), 1);
    EXPECT_FALSE(icon->textureReleased) << "the new scene's own image stays";
    EXPECT_EQ(ground->width, 2) << "the sprite itself (its size, borders) is kept";

    // Back to the race: the same sprite, its texture loaded again on its first draw.
    t.world().LoadSceneNow("race", false);
    EXPECT_EQ(Resources::GetSprite("ground"), ground);
    EXPECT_NE(Resources::TextureOf(ground), 0u);
    EXPECT_FALSE(ground->textureReleased);
    t.Frames(static_cast<int>(Resources::SCENE_SETTLING_FRAMES) + 1);
    EXPECT_TRUE(icon->textureReleased);
    EXPECT_EQ(Released(), 2);
}

}  // namespace
}  // namespace arc
