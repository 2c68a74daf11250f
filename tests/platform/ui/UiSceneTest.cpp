/*
 * Loads scenes from XML text and checks the objects, fields and links that come out of it. The
 * first test follows a menu from its markup through layout and canvas sorting to a click that runs
 * a method on another object. The second checks that a misplaced component is reported with its
 * document and line.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace arc {
namespace {

// Stands in for game code: the scene names its method as text, and the counter shows whether the
// click got there.
class Director : public Component {
public:
    int starts = 0;
    void OnStartPressed() { ++starts; }
};

// Enum fields are written as numbers, which the test reads back by name: Image type 1 is Sliced,
// alignment 4 is MiddleCenter, childAlignment 1 is UpperCenter and movementType 2 is Clamped.
// onClick names just the operation, not the object that has it.
const char* MENU = R"(<scene>
  <object name="Director"><Director/></object>
  <canvas name="Canvas">
    <Canvas sortingOrder="3"/>
    <ui name="Start" anchorMin="0 0" anchorMax="0 0" pivot="0 0" anchoredPosition="100 100" sizeDelta="300 100">
      <Image color="#ff000080" type="1" pixelsPerUnitMultiplier="2"/>
      <Button onClick="OnStartPressed" pressedScale="0.9"/>
      <ui name="Label" fill="true">
        <Text text="Kör!" fontSize="48" alignment="4" bestFit="true" minFontSize="20" outlineWidth="3"/>
      </ui>
    </ui>
    <ui name="List" anchorMin="0 0" anchorMax="0 0" pivot="0 0" anchoredPosition="100 400" sizeDelta="800 1000">
      <ScrollRect content="Content" movementType="2" decelerationRate="0.2"/>
      <ui name="Content" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 100">
        <VerticalLayoutGroup padding="10 10 20 20" spacing="8" childAlignment="1" fitContent="true"/>
      </ui>
    </ui>
  </canvas>
</scene>)";

TEST(UiSceneTest, ASceneFileBuildsTheUiWithItsFieldsAndButtonBindings) {
    test::UiEngine t;
    // Has to come before the load, which needs the registry to know the Director tag and the
    // operation that onClick names.
    ComponentRegistry::Instance().Register<Director>("Director").Operation("OnStartPressed", &Director::OnStartPressed);
    t.world().Library().AddDocument("menu", MENU);
    Scene& scene = t.world().LoadSceneNow("menu", false);
    GameObject* start = scene.Find("Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetComponent<Image>()->type, Image::Type::Sliced);
    EXPECT_FLOAT_EQ(start->GetComponent<Button>()->pressedScale, 0.9f);
    const Text* label = scene.Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Kör!");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->bestFit);
    const ScrollRect* scroll = scene.Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.Get(), scene.Find("Content"));
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    const auto* column = scene.Find("Content")->GetComponent<VerticalLayoutGroup>();
    EXPECT_FLOAT_EQ(column->padding.top, 20.0f);
    EXPECT_EQ(column->childAlignment, TextAnchor::UpperCenter);
    t.Frame();
    // The layout group has no children and fits its object to the content, so the height becomes
    // 20 + 20 and the 100 from sizeDelta is replaced.
    EXPECT_EQ(scene.Find("Content")->rectTransform()->LocalRect().height, 40.0f);  // the padding alone

    t.MakeCanvas("Overlay", 2);  // later in the scene, but lower: the named sorting order wins
    // The result is not used; the canvas list is read right after this call, with no frame in
    // between.
    t.ui->Raycast({0, 0});
    // Two, not three: the canvas that UiEngine made is no longer in the tree after the load.
    ASSERT_EQ(t.ui->Tree().Canvases().size(), 2u);
    EXPECT_EQ(t.ui->Tree().Canvases()[1]->Name(), "Canvas");

    t.MouseDown({200, 150});
    t.MouseUp({200, 150});
    EXPECT_EQ(scene.Find("Director")->GetComponent<Director>()->starts, 1);
}

TEST(UiSceneTest, AUiComponentOnAWorldObjectIsAnErrorWithItsLine) {
    test::UiEngine t;
    t.world().Library().AddDocument("bad", "<scene>\n<object name=\"A\">\n  <Image/>\n</object>\n</scene>");
    try {
        t.world().LoadSceneNow("bad", false);
        // FAIL() records the failure and returns from the test, so the handler below does not take
        // it for the expected error.
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), "bad.xml:3: Image belongs on a <ui> object");
    }
}

}  // namespace
}  // namespace arc
