// A steady frame of the UI allocates nothing: counted with a replacement of the global
// operator new, armed only while the frames under test run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace arc {
namespace {

using test::UiEngine;

TEST(AllocationTest, ASteadyFrameOfAScreenWithFiftyLabelsAllocatesNothing) {
    UiEngine t;
    t.renderer().recording = false;
    GameObject* list = UiEngine::AddUi(t.canvas, "List", {0, 0, 1080, 1600});
    list->AddComponent<ScrollRect>();
    list->AddComponent<CanvasGroup>()->alpha = 0.9f;
    GameObject* content = UiEngine::AddUi(list, "Content", {0, 0, 1080, 100});
    content->AddComponent<VerticalLayoutGroup>()->fitContent = true;
    list->GetComponent<ScrollRect>()->content = Handle<GameObject>(content);
    for (int i = 0; i < 50; ++i) {
        GameObject* row = UiEngine::AddUi(content, "Row", {0, 0, 1080, 30});
        row->AddComponent<Image>();
        row->AddComponent<Button>();
        Text* label = UiEngine::AddUi(row, "Label", {0, 0, 1080, 30})->AddComponent<Text>();
        label->text = "Bana " + std::to_string(i) + ": Glaciärbanan";
        label->bestFit = true;
        label->outlineWidth = 2;
    }
    t.Frames(3);
    t.MouseMoveTo({500, 500});  // the mouse rests over the list
    allocations = 0;
    counting = true;
    t.Frames(10);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(t.renderer().frameDrawCalls, 150);  // every row: its image, the outline and the glyphs
}

}  // namespace
}  // namespace arc
