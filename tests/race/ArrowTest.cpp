/*
 * Checks the direction arrow's geometry, length and pulse, the fixed arrow, the swipe hand and the
 * templates that carry them. Most tests build a car with 15 bare parts through MakeArrow, set a
 * turn value or a length, and compare the parts with ExpectedPart or with fixed numbers. The pulse
 * tests go through WatchPulse, which advances the game clock in 5 ms frames and records when each
 * part was first seen enlarged. MakeArrow's car is moved and rotated, so a mix-up of world and
 * local values shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../platform/TestWorld.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/WorldDrawing.h"
#include "race/ArrowHandler.h"
#include "race/HandSwipeController.h"
#include "race/NewArrowHandler.h"
#include "race/RaceCameraComponents.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {
namespace {

constexpr Vec2 CAR_POSITION{2.0f, 3.0f};
constexpr float CAR_ROTATION = 30.0f;
constexpr Vec2 ARROW_ON_CAR{0.0f, 0.4f};

float Wrap360(double degrees) {
    // fmod keeps the sign of its first argument, so -62.98 stays negative and needs the added turn
    // to become 297.02.
    const double w = std::fmod(degrees, 360.0);
    return static_cast<float>(w < 0 ? w + 360.0 : w);
}

// Where part i of a 15-part, 10-unit arrow belongs, from the circle itself rather than step by
// step: the parts sit on the circle of the car's radius for the value, part 0 at the arrow's own
// offset (measured from the arrow, so twice the offset from the car), spaced 10 / 15 along the arc.
struct PartPose {
    Vec2 position;
    float rotation;
};
PartPose ExpectedPart(float value, int i) {
    Vec2 local = ARROW_ON_CAR;
    double turned = 0.0;  // radians along the arc, counter-clockwise positive
    // Zero gets a straight line of its own, because the radius formula would still give a finite
    // circle: 1 / 0.0001 - 3 = 9997, a slight bend.
    if (value == 0.0f) {
        local = local + Vec2{0.0f, static_cast<float>(i * 10.0 / 15.0)};
    } else {
        // Value 1 gives 1 / 0.2001 - 3, about 1.9975; 0.01 gives about 473.2.
        const double r = 1.0 / (std::fabs(value) * 0.2 + 0.0001) - 3.0;
        const double s = value < 0 ? -1.0 : 1.0;
        // The start angle places the centre: 0 puts it to the left of part 0 and the chain runs
        // counter-clockwise, pi puts it to the right and the chain runs clockwise.
        const double a0 = value < 0 ? M_PI : 0.0;
        turned = s * i * (10.0 / 15.0) / r;
        local = local + Vec2{static_cast<float>(r * (std::cos(a0 + turned) - std::cos(a0))),
                             static_cast<float>(r * (std::sin(a0 + turned) - std::sin(a0)))};
    }
    const Vec2 world = CAR_POSITION + (ARROW_ON_CAR + local).Rotated(CAR_ROTATION);
    return {world, Wrap360(CAR_ROTATION + 90.0 + turned * 180.0 / M_PI)};
}

// A car with an arrow of 15 parts made in code (the art does not matter here).
template <class Arrow>
Arrow* MakeArrow(World& world, float partRotation = 0.0f) {
    GameObject* car = world.CreateObject("Car");
    car->transform().SetPosition(Vec3(CAR_POSITION));
    car->transform().SetRotation(CAR_ROTATION);
    GameObject* arrow = world.CreateObject("DirectionArrow", car);
    arrow->transform().SetLocalPosition(Vec3(ARROW_ON_CAR));
    for (int i = 0; i < ArrowHandler::MAX_PARTS; ++i)
        world.CreateObject("Part" + std::to_string(i), arrow)->transform().SetLocalRotation(partRotation);
    // Added last, so that the component has its 15 parts as children from the moment it exists.
    return arrow->AddComponent<Arrow>();
}

class ArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaceDirectorSwitcher::Reset();
        t.world().CreateScene("Race");
    }
    float PartScale(const ArrowPartsDrawing& arrow, int i) const {
        return arrow.gameObject().Child(static_cast<size_t>(i))->transform().LocalScale().x;
    }
    // The parts standing above the resting scale of 0.8.
    std::vector<int> EnlargedParts(const ArrowPartsDrawing& arrow) const {
        std::vector<int> out;
        for (int i = 0; i < ArrowHandler::MAX_PARTS; ++i)
            if (PartScale(arrow, i) > 0.85f) out.push_back(i);
        return out;
    }
    // What a watch of the pulse over `seconds` saw, sampled every 5 ms.
    struct Watch {
        std::vector<double> first = std::vector<double>(ArrowHandler::MAX_PARTS, -1.0);  // first enlarged, s
        size_t mostEnlargedAtOnce = 0;
        bool restingPartOffScale = false;  // a part neither enlarged nor at 0.8
    };
    // Samples before each frame, so the scales present at the call count as time 0. Times are
    // measured from the start of this watch, not from the start of the pulse, and -1 stays for a
    // part that was not seen enlarged.
    Watch WatchPulse(const ArrowPartsDrawing& arrow, float seconds) {
        Watch w;
        const double begin = Time::Now().value;
        for (double elapsed = 0.0; elapsed < seconds; elapsed = Time::Now().value - begin) {
            const std::vector<int> enlarged = EnlargedParts(arrow);
            for (int i : enlarged)
                if (w.first[static_cast<size_t>(i)] < 0) w.first[static_cast<size_t>(i)] = elapsed;
            w.mostEnlargedAtOnce = std::max(w.mostEnlargedAtOnce, enlarged.size());
            for (int p = 0; p < ArrowHandler::MAX_PARTS; ++p) {
                const bool isEnlarged = std::find(enlarged.begin(), enlarged.end(), p) != enlarged.end();
                // Compared exactly: a part still on its way down, say at 0.82, is below the
                // enlarged threshold but counts as off scale.
                if (!isEnlarged && PartScale(arrow, p) != 0.8f) w.restingPartOffScale = true;
            }
            t.Frame(0.005f);
        }
        return w;
    }
    test::TestEngine t;
};

TEST_F(ArrowTest, PartsLieOnTheCarsCircleSpacedAlongTheArcAndTurnedAlongIt) {
    ArrowHandler* arrow = MakeArrow<ArrowHandler>(t.world());
    for (float value : {0.0f, 1.0f, -1.0f, 0.01f}) {
        arrow->TurnValueChanged(value);
        for (int i : {0, 8, 14}) {
            const PartPose expected = ExpectedPart(value, i);
            const Vec3 p = arrow->GetArrowPosition(i);
            EXPECT_NEAR(p.x, expected.position.x, 2e-3f) << "value " << value << ", part " << i;
            EXPECT_NEAR(p.y, expected.position.y, 2e-3f) << "value " << value << ", part " << i;
            EXPECT_NEAR(arrow->GetArrowRotation(i), expected.rotation, 1e-3f) << "value " << value << ", part " << i;
        }
    }
}

TEST_F(ArrowTest, PartEightTurnsByTheAnglesOfTheGameFeel) {
    struct Case {
        float value;
        float part8Degrees;  // relative to the car
        float part14Degrees;
    };
    // A full turn bends the chain most of the way round a circle of radius just under 2, the
    // sides mirror each other, and 0.01 already curves by about 0.65 degree at part 8.
    const Case cases[] = {{0.0f, 90.0f, 90.0f}, {1.0f, 242.98f, 357.71f}, {-1.0f, 297.02f, 182.29f},
                          {0.01f, 90.646f, 91.130f}};
    ArrowHandler* arrow = MakeArrow<ArrowHandler>(t.world());
    for (const Case& c : cases) {
        arrow->TurnValueChanged(c.value);
        // Part 8 at value 1 has run 8 * 10 / 15 = 5.333 along a radius of 1.9975, which is 2.67
        // radians or 152.98 degrees; added to 90 this gives 242.98.
        EXPECT_NEAR(Wrap360(arrow->GetArrowRotation(8) - CAR_ROTATION), c.part8Degrees, 0.01f) << c.value;
        EXPECT_NEAR(Wrap360(arrow->GetArrowRotation(14) - CAR_ROTATION), c.part14Degrees, 0.01f) << c.value;
    }
    // The loop ends on 0.01, so the radius is still the one for that value: 0.01 * 0.2 + 0.0001 =
    // 0.0021.
    EXPECT_NEAR(arrow->radius, 1.0f / 0.0021f - 3.0f, 0.01f);
    arrow->TurnValueChanged(0.0f);
    const float span = Vec3::Distance(arrow->GetArrowPosition(0), arrow->GetArrowPosition(14));
    EXPECT_NEAR(span, 14.0f * 10.0f / 15.0f, 1e-4f);
}

TEST_F(ArrowTest, TheArrowLengthOverrideSetsThePartsInUseAndTheirSpacing) {
    struct Case {
        float length;
        int parts;
        int lineLength;
    };
    // A positive length uses 1.5 parts per unit, cut down to a whole number and capped at 15: 7
    // gives 10.5 and so 10 parts, 12 gives 18 and so 15. With -1 the arrow has 15 parts on 10
    // units.
    const Case cases[] = {{-1.0f, 15, 10}, {6.0f, 9, 6}, {7.0f, 10, 7}, {8.0f, 12, 8}, {9.0f, 13, 9}, {12.0f, 15, 12}};
    for (const Case& c : cases) {
        ArrowHandler* arrow = MakeArrow<ArrowHandler>(t.world());
        arrow->ApplyArrowLength(c.length);
        arrow->RedrawArrow(0.0f);
        EXPECT_EQ(arrow->numberOfParts, c.parts) << c.length;
        EXPECT_EQ(arrow->lineLength, c.lineLength) << c.length;
        int shown = 0;
        for (int i = 0; i < ArrowHandler::MAX_PARTS; ++i) shown += arrow->gameObject().Child(static_cast<size_t>(i))->ActiveSelf();
        EXPECT_EQ(shown, c.parts) << c.length;
        const float last = Vec3::Distance(arrow->GetArrowPosition(0), arrow->GetArrowPosition(c.parts - 1));
        // Spacing is length over parts, so 7 units on 10 parts put the last one at 7 * 9 / 10 =
        // 6.3.
        EXPECT_NEAR(last, static_cast<float>(c.lineLength) * (c.parts - 1) / c.parts, 1e-4f) << c.length;
    }
}

TEST_F(ArrowTest, ThePulseRunsFromTheCarToTheTipRestsAndStopsWhereItStands) {
    ArrowHandler* arrow = MakeArrow<ArrowHandler>(t.world());
    arrow->StartPulsingArrow();
    // A scale of 1 is above the 0.85 threshold, so a watch begun at once would take every part for
    // enlarged.
    t.Frames(8, 0.005f);  // the parts start from the scene's scale of 1
    const Watch pass = WatchPulse(*arrow, 1.85f);
    // Starts at part 2 because the wave may already stand on part 0 when the watch begins, which
    // would make the gap to part 1 look too short.
    for (int i = 2; i < ArrowHandler::MAX_PARTS; ++i) {
        const double gap = pass.first[static_cast<size_t>(i)] - pass.first[static_cast<size_t>(i - 1)];
        EXPECT_NEAR(gap, 0.12, 0.016) << "part " << i;
    }
    EXPECT_EQ(pass.mostEnlargedAtOnce, 1u);
    EXPECT_FALSE(pass.restingPartOffScale);
    // After the tip a rest of 0.5 s, then the wave starts again from part 0.
    const Watch next = WatchPulse(*arrow, 0.8f);
    // Fifteen steps of 0.12 s take 1.8 s and the rest 0.5 s, so the next wave is due about 2.3 s
    // after the start. About 1.89 s have passed by now, which leaves roughly 0.41 s.
    EXPECT_GT(next.first[0], 0.3);
    EXPECT_LT(next.first[0], 0.6);
    arrow->StopPulsingArrow();
    std::vector<float> held;
    for (int p = 0; p < ArrowHandler::MAX_PARTS; ++p) held.push_back(PartScale(*arrow, p));
    // Stopping must freeze the scales as they are; the check fails both when an enlarged part
    // returns to 0.8 and when the wave goes on.
    t.Frames(60);
    for (int p = 0; p < ArrowHandler::MAX_PARTS; ++p) EXPECT_FLOAT_EQ(PartScale(*arrow, p), held[static_cast<size_t>(p)]);
}

TEST_F(ArrowTest, AShortenedArrowPulsesOnlyThePartsInUse) {
    ArrowHandler* arrow = MakeArrow<ArrowHandler>(t.world());
    // Length 8 gives 12 parts, numbers 0 to 11, so 12 to 14 are hidden.
    arrow->ApplyArrowLength(8.0f);
    arrow->StartPulsingArrow();
    const Watch w = WatchPulse(*arrow, 1.6f);
    EXPECT_GE(w.first[11], 0.0);
    // The hidden parts keep the scene's scale: the wave never reaches them.
    for (int p = 12; p < ArrowHandler::MAX_PARTS; ++p) EXPECT_FLOAT_EQ(PartScale(*arrow, p), 1.0f) << p;
}

TEST_F(ArrowTest, TheFixedArrowDrawsItselfStraightKeepsSceneRotationsAndPulsesUnasked) {
    NewArrowHandler* arrow = MakeArrow<NewArrowHandler>(t.world(), 45.0f);
    // Nothing has asked the component to draw or pulse; this frame is all it gets before the
    // geometry checks.
    t.Frame();
    GameObject& object = arrow->gameObject();
    // Part 0 alone is turned along the line, the rest keep the 45 degrees they were built with.
    EXPECT_FLOAT_EQ(object.Child(0)->transform().LocalRotation(), 90.0f);
    for (size_t i = 1; i < object.ChildCount(); ++i) EXPECT_FLOAT_EQ(object.Child(i)->transform().LocalRotation(), 45.0f);
    const Vec3 p0 = object.Child(0)->transform().LocalPosition();
    const Vec3 p14 = object.Child(14)->transform().LocalPosition();
    EXPECT_NEAR(p14.y - p0.y, 14.0f * 10.0f / 15.0f, 1e-4f);
    EXPECT_NEAR(p14.x, p0.x, 1e-5f);
    t.Frames(8, 0.005f);  // the parts start from the scene's scale of 1
    const Watch w = WatchPulse(*arrow, 0.6f);
    EXPECT_NEAR(w.first[2] - w.first[1], 0.16, 0.016);  // its wave rests 0.1 s after each part
}

TEST_F(ArrowTest, TheSwipeHandSwaysWhileOnAndRestsAtItsPlaceWhenOff) {
    GameObject* hand = t.world().CreateObject("SwipeHand");
    hand->transform().SetLocalPosition({0.3f, 2.2f, 0.0f});
    HandSwipeController* swipe = hand->AddComponent<HandSwipeController>();
    swipe->StartSwipeAnimation();
    float leftmost = 0.3f, rightmost = 0.3f;
    for (int i = 0; i < 120; ++i) {
        t.Frame();
        leftmost = std::min(leftmost, hand->transform().LocalPosition().x);
        rightmost = std::max(rightmost, hand->transform().LocalPosition().x);
        EXPECT_FLOAT_EQ(hand->transform().LocalPosition().y, 2.2f);
    }
    // The hand sways 0.6 to either side of its resting x of 0.3.
    EXPECT_NEAR(rightmost, 0.9f, 0.02f);
    EXPECT_NEAR(leftmost, -0.3f, 0.02f);
    hand->SetActive(false);
    hand->SetActive(true);  // shown again while still on: it swipes on
    t.Frames(5);
    const float x = hand->transform().LocalPosition().x;
    t.Frames(5);
    EXPECT_TRUE(swipe->IsSwiping());
    EXPECT_NE(hand->transform().LocalPosition().x, x);
    swipe->StopSwipeAnimation();
    t.Frames(20);
    EXPECT_FLOAT_EQ(hand->transform().LocalPosition().x, 0.3f);
}

TEST_F(ArrowTest, TheArrowTemplatePointsItsArtAlongTheCarWhenStraight) {
    Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_TEST_DATA_DIR);
    Resources::Clear();
    RegisterEngineComponents();
    RegisterRaceCameraComponents();
    GameObject* car = t.world().CreateObject("Car");
    car->transform().SetRotation(CAR_ROTATION);
    GameObject* object = t.world().Instantiate(t.world().Library().LoadTemplate("templates/race/DirectionArrow"), car);
    const ArrowHandler* arrow = object->GetComponent<ArrowHandler>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(object->ChildCount(), 15u);
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        const GameObject* art = object->Child(i)->Child(0);
        ASSERT_NE(art->GetComponent<SpriteRenderer>(), nullptr);
        EXPECT_EQ(art->GetComponent<SpriteRenderer>()->sprite->name, "arrow-part");
        // The art is drawn pointing up: its up axis must be the car's forward direction.
        EXPECT_NEAR(art->transform().Rotation(), CAR_ROTATION, 1e-4f) << i;
    }
    // The parts themselves point at 30 + 90 = 120 degrees; the art at 30 therefore has to undo a
    // quarter turn inside its part.
    EXPECT_NEAR(arrow->GetArrowRotation(8), CAR_ROTATION + 90.0f, 1e-4f);
    GameObject* hand = t.world().Instantiate(t.world().Library().LoadTemplate("templates/race/SwipeHand"), car);
    EXPECT_NE(hand->GetComponent<HandSwipeController>(), nullptr);
    Resources::Clear();
}

}  // namespace
}  // namespace arc
