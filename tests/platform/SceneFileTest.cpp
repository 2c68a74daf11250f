#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestWorld.h"
#include "platform/ComponentRegistry.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/SceneLibrary.h"

namespace arc {
namespace {

// Has a field for each value type the scene parser is tested with, and an operation that leaves a
// countable trace.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 where;
    Color tint;
    Handle<GameObject> other;
    int clicks = 0;
    void OnClicked() { ++clicks; }
};

class SceneFileTest : public ::testing::Test {
protected:
    // GoogleTest calls this once per suite and BadSceneTest inherits it, so a full run registers
    // the same type name twice.
    static void SetUpTestSuite() {
        ComponentRegistry::Instance()
            .Register<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("where", &Probe::where)
            .Field("tint", &Probe::tint)
            .Field("other", &Probe::other)
            .Operation("OnClicked", &Probe::OnClicked);
    }
    test::TestEngine t;
};

// B stands after the A that refers to it, so the reference can't be resolved while A's own element
// is being read.
const char* GOOD = R"(<scene>
  <object name="A" position="1 2">
    <Probe count="3" speed="2.5" label="Glaciär" where="4 5" tint="#ff000080" other="B"/>
    <object name="A child" active="false"/>
  </object>
  <object name="B" rotation="90"/>
</scene>)";

TEST_F(SceneFileTest, ASceneFileBuildsItsObjectsFieldsAndReferences) {
    t.world().Library().AddDocument("good", GOOD);
    Scene& scene = t.world().LoadSceneNow("good", false);
    GameObject* a = scene.Find("A");
    ASSERT_NE(a, nullptr);
    const Probe* p = a->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "Glaciär");
    EXPECT_EQ(p->where, (Vec2{4, 5}));
    // The last pair of hex digits is the alpha: 80 is 128, so 128 / 255, about 0.5.
    EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.0f);
    EXPECT_EQ(p->other.Get(), scene.Find("B"));
    // The file gives two numbers for the position; z stays 0.
    EXPECT_EQ(a->transform().Position(), (Vec3{1, 2, 0}));
    EXPECT_FALSE(a->Child(0)->ActiveSelf());
}

struct BadCase {
    const char* what;
    const char* text;
    const char* expected;  // the start of the error message
};

// GoogleTest finds this overload by the type's namespace and prints the case's name in place of
// its raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the fixture's.
class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, AnErrorNamesTheFileAndLine) {
    t.world().Library().AddDocument("bad", GetParam().text);
    try {
        t.world().LoadSceneNow("bad", false);
        FAIL() << "no error for " << GetParam().what;
    } catch (const SceneError& e) {
        // With 0 as the start position rfind tries the beginning of the text alone, so the result
        // is 0 for a matching prefix and npos otherwise.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().expected, 0), 0u) << e.what();
    }
}

// Lines count from 1 and each \n adds one: two of them before the Probe element give "bad.xml:3".
// The broken XML case stops after the line number, which leaves the parser's own wording free.
INSTANTIATE_TEST_SUITE_P(
    Typos, BadSceneTest,
    ::testing::Values(
        BadCase{"misspelt field", "<scene>\n<object name=\"A\">\n  <Probe cuont=\"3\"/>\n</object>\n</scene>",
                "bad.xml:3: Probe has no field 'cuont'"},
        BadCase{"misspelt type", "<scene>\n\n<object name=\"A\"><Prbe/></object></scene>", "bad.xml:3: unknown component type 'Prbe'"},
        BadCase{"bad number", "<scene>\n<object name=\"A\">\n\n<Probe count=\"three\"/></object></scene>", "bad.xml:4: Probe.count: expected a whole number"},
        BadCase{"missing reference", "<scene>\n<object name=\"A\"><Probe other=\"Nobody\"/></object></scene>",
                "bad.xml:2: Probe.other: no object named 'Nobody'"},
        BadCase{"unknown object attribute", "<scene>\n<object name=\"A\" postion=\"1 2\"/></scene>", "bad.xml:2: unknown attribute 'postion'"},
        BadCase{"broken XML", "<scene>\n<object name=\"A\">\n</scene>", "bad.xml:3:"}));

TEST_F(SceneFileTest, ABrokenSceneLeavesTheLoadedOnesAlone) {
    t.world().Library().AddDocument("good", GOOD);
    t.world().Library().AddDocument("bad", "<scene><object name=\"X\"><Nope/></object></scene>");
    t.world().LoadSceneNow("good", false);
    // The first scene must still be there after the throw, so a load may not give up what is
    // loaded before the new document has proved good.
    EXPECT_THROW(t.world().LoadSceneNow("bad", false), SceneError);
    EXPECT_NE(t.world().Find("A"), nullptr);
}

TEST_F(SceneFileTest, TemplatesAreBuiltUnderAParentAndClonesAreIndependent) {
    t.world().Library().AddDocument("templates/Row", "<template><object name=\"Row\"><Probe count=\"1\"/></object></template>");
    t.world().Library().AddDocument("host", "<scene><object name=\"List\"/><use template=\"templates/Row\" name=\"First\"/></scene>");
    Scene& scene = t.world().LoadSceneNow("host", false);
    GameObject* list = scene.Find("List");
    Template row = t.world().Library().LoadTemplate("templates/Row");
    GameObject* a = t.world().Instantiate(row, list);
    // The source here is the live object, not the template. The copy is taken while count is still
    // 1, so the 9 written to a afterwards must not show up in b.
    GameObject* b = t.world().Instantiate(*a, list);
    a->GetComponent<Probe>()->count = 9;
    EXPECT_EQ(list->ChildCount(), 2u);
    EXPECT_EQ(b->GetComponent<Probe>()->count, 1);
    EXPECT_NE(scene.Find("First"), nullptr);
}

TEST_F(SceneFileTest, AButtonBindingFindsTheNearestComponentWithTheOperation) {
    t.world().Library().AddDocument("ops", "<scene><object name=\"Director\"><Probe/></object><object name=\"Button\"/></scene>");
    Scene& scene = t.world().LoadSceneNow("ops", false);
    BoundOperation op;
    FieldContext ctx;
    // Parsing stores and checks the operation's name; the component is looked for at Invoke,
    // starting from the object passed in. Director is no parent of Button, so the search has to
    // reach beyond the ancestors.
    ParseFieldValue("OnClicked", op, ctx);
    EXPECT_TRUE(op.Invoke(*scene.Find("Button")));
    EXPECT_EQ(scene.Find("Director")->GetComponent<Probe>()->clicks, 1);
    EXPECT_THROW(ParseFieldValue("OnClickd", op, ctx), FieldError);
}

TEST_F(SceneFileTest, DeferredLoadsHappenAtTheEndOfTheFrame) {
    t.world().Library().AddDocument("good", GOOD);
    t.world().Library().AddDocument("extra", "<scene><object name=\"Extra\"/></scene>");
    t.world().LoadScene("good");
    t.world().LoadSceneAdditive("extra");
    // Both requests are still waiting here. One frame then carries out the two of them, and the
    // additive scene must not push out the first.
    EXPECT_EQ(t.world().Find("A"), nullptr);
    t.Frame();
    EXPECT_NE(t.world().Find("A"), nullptr);
    EXPECT_NE(t.world().Find("Extra"), nullptr);
}

// A race is two loads (its scene, then the course on top): one refused holds both back, so the
// screen never changes half-way, and both run at the end of the first frame that lets them by.
TEST_F(SceneFileTest, AGateHoldsEveryDeferredLoadBackUntilItLetsAllOfThemThrough) {
    t.world().Library().AddDocument("good", GOOD);
    t.world().Library().AddDocument("extra", "<scene><object name=\"Extra\"/></scene>");
    bool extraHere = false;
    t.world().SetSceneGate([&](const std::string& scene) { return scene != "extra" || extraHere; });
    t.world().LoadScene("good");
    t.world().LoadSceneAdditive("extra");
    t.Frame();
    t.Frame();
    EXPECT_EQ(t.world().Find("A"), nullptr);
    EXPECT_TRUE(t.world().HasPendingSceneLoads());
    extraHere = true;
    t.Frame();
    EXPECT_NE(t.world().Find("A"), nullptr);
    EXPECT_NE(t.world().Find("Extra"), nullptr);
    EXPECT_FALSE(t.world().HasPendingSceneLoads());
}

// Scene files on disk are read in place; one that changes is read again, a missing or empty one
// is an error naming it.
TEST_F(SceneFileTest, ASceneFileOnDiskIsReadAgainOnlyWhenItChanges) {
    const std::string folder = std::filesystem::temp_directory_path() / ("arc-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder + "/scenes");
    const std::string resources = Resources::ResourceFolder(), assets = Resources::AssetFolder();
    Resources::SetFolders(folder, assets);
    const auto write = [&](const std::string& text) { std::ofstream(folder + "/scenes/disk.xml", std::ios::trunc) << text; };
    const auto load = [&]() {
        t.world().Library().ClearCache();
        t.world().LoadScene("disk");
        t.Frame();
    };
    write("<scene><object name=\"One\"/></scene>");
    load();
    EXPECT_NE(t.world().Find("One"), nullptr);
    write("<scene><object name=\"Second\"/></scene>");
    load();
    EXPECT_NE(t.world().Find("Second"), nullptr);
    EXPECT_EQ(t.world().Find("One"), nullptr);
    write("");
    t.world().Library().ClearCache();
    EXPECT_THROW(t.world().Library().LoadScene("disk"), SceneError);
    EXPECT_THROW(t.world().Library().LoadScene("missing"), SceneError);
    Resources::SetFolders(resources, assets);
    std::filesystem::remove_all(folder);
}

TEST(ResourceNameTest, OnlyNamesThatStayInsideTheirFolderAreSafe) {
    for (const char* name : {"car", "ui/panel", "courses/deepwood/ground", "ui/", "a.b/c..d"})
        EXPECT_TRUE(Resources::IsSafeName(name)) << name;
    for (const char* name : {"", "/etc/passwd", "..", ".", "../car", "ui/../../car", "ui/./panel", "ui//panel", "ui\\panel"})
        EXPECT_FALSE(Resources::IsSafeName(name)) << name;
    EXPECT_FALSE(Resources::IsSafeName(std::string("ui\0panel", 8)));
}

// The build's image manifest sizes and slices images: a headless renderer opens none it lists.
TEST(ResourceNameTest, TheImageManifestSizesAndSlicesTheImagesItLists) {
    const std::string folder = std::filesystem::temp_directory_path() / ("arc-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder + "/images/ui");
    std::ofstream(folder + "/images/manifest.txt") << "# name width height [slice left top right bottom]\n"
                                                   << "ui/panel 128 64 slice 10 20 30 40\nicon 16 16\n";
    std::ofstream(folder + "/images/ui/panel.png") << "not a PNG: only the manifest is read";
    const std::string resources = Resources::ResourceFolder(), assets = Resources::AssetFolder();
    IRenderer* previous = Resources::Renderer();
    HeadlessRenderer renderer;
    Resources::SetFolders(resources, folder);
    Resources::SetRenderer(&renderer);
    const Sprite* panel = Resources::GetSprite("ui/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->texture, 0u);
    EXPECT_EQ(panel->width, 128);
    EXPECT_EQ(panel->height, 64);
    EXPECT_EQ(panel->border[0], 10);  // left, bottom, right, top
    EXPECT_EQ(panel->border[1], 40);
    EXPECT_EQ(panel->border[2], 30);
    EXPECT_EQ(panel->border[3], 20);
    int width = 0, height = 0;
    EXPECT_TRUE(Resources::ListedImageSize(folder + "/images/icon.png", width, height));
    EXPECT_EQ(width, 16);
    EXPECT_FALSE(Resources::ListedImageSize(folder + "/images/other.png", width, height));
    Resources::SetRenderer(previous);
    Resources::SetFolders(resources, assets);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace arc
