/*
 * Fills a scene with moving sprites that each run a sequence, lets it settle, then requires 120
 * further frames to make no heap allocation.
 */
#include <gtest/gtest.h>

#include "../TestWorld.h"
#include "AllocationCounter.h"
#include "platform/Camera.h"
#include "platform/WorldDrawing.h"

namespace arc {
namespace {

class Spinner : public Component {
public:
    Sequence Pulse() {
        while (true) {
            transform().Rotate(1.0f);
            co_await WaitSeconds(0.1f);
        }
    }

protected:
    void Start() override { StartSequence("pulse", Pulse()); }
    void FixedUpdate() override { transform().Translate({0.01f, 0, 0}); }
    void Update() override { transform().Rotate(0.5f); }
};

TEST(SteadyFrameTest, AFrameOfMovingSpritesAndRunningSequencesAllocatesNothing) {
    test::TestEngine t;
    t.world().CreateScene("S");
    t.world().CreateObject("Main Camera")->AddComponent<Camera>();
    // Static, since the renderers keep its address and a local declared here would be gone before
    // the engine.
    static Sprite sprite{"test", 1, 64, 64};
    for (int i = 0; i < 200; ++i) {
        GameObject* o = t.world().CreateObject("Sprite");
        o->AddComponent<SpriteRenderer>()->sprite = &sprite;
        o->AddComponent<Spinner>();
        // Lays the sprites out 20 to a row: number 45 goes to (5, 2).
        o->transform().SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
    }
    t.Frames(30);  // warm up: lists, buffers and coroutine frames reach their size
    const size_t before = test::AllocationCount();
    // Two seconds, so the 0.1 s waits end and start again many times inside the measured part.
    t.Frames(120);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // Shows that sprites were really drawn; an empty frame would pass the check above for nothing.
    EXPECT_GT(t.backend.renderer.frameTriangles, 0);
}

}  // namespace
}  // namespace arc
