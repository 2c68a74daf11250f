/*
 * Drives the small visual effects and the link button frame by frame and checks what they leave in
 * colours, sprites, positions and opened addresses. Frame lengths are chosen by the tests, so
 * times can be worked out exactly from the settings. Values that change over time are sampled
 * after a frame; the button and link tests run no frame, because those calls must act at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/World.h"
#include "platform/WorldDrawing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AnimatedSprite.h"
#include "presentation/ButtonHelper.h"
#include "presentation/GameSettings.h"
#include "presentation/PulsingAlpha.h"
#include "presentation/SpriteMover.h"
#include "presentation/UrlClicker.h"

namespace arc {
namespace {

class UiEffectsTest : public test::GameFixture {};

TEST_F(UiEffectsTest, APulseStartedAboveItsMaximumFirstFallsToTheMinimumThenPulsesAndStopsAtItsStart) {
    GameObject* label = UiObject("NewRecord");
    Text* text = label->AddComponent<Text>();
    text->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto* pulse = label->AddComponent<PulsingAlpha>();
    // Falling from 1.5 to 0.5 at one per second takes 1 s, and rising to 1.0 another half second,
    // so 2.5 s hold the fall and one full pulse after it.
    pulse->StartPulse(1.5f, 0.5f, 1.0f, 1.0f, false);
    std::vector<float> alphas;
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        Frame();
        alphas.push_back(text->color.a);
    }
    // Walks to the end of the first fall. Equal neighbours count as falling, so a flat stretch at
    // the top does not end the search early.
    size_t lowest = 0;
    while (lowest + 1 < alphas.size() && alphas[lowest + 1] <= alphas[lowest]) ++lowest;
    // The tolerance is a little more than one frame's step, 1/60 or about 0.017.
    EXPECT_NEAR(alphas[lowest], 0.5f, 0.02f) << "the first turn is at the minimum";
    EXPECT_NEAR(static_cast<float>(lowest) / 60.0f, 1.0f, 0.05f) << "a whole unit of alpha at one per second";
    float highest = 0.0f;
    // Searched from the lowest point on, because the start lies above the maximum and would spoil
    // the result.
    for (size_t i = lowest; i < alphas.size(); ++i) highest = std::max(highest, alphas[i]);
    EXPECT_NEAR(highest, 1.0f, 0.02f);

    pulse->StopPulse();
    Frame();
    EXPECT_EQ(text->color, Color(0.2f, 0.4f, 0.6f, 1.0f)) << "the start alpha (shown at most 1), the colour kept";
}

TEST_F(UiEffectsTest, DisablingAndEnablingAButtonRestoresFullOpacityToAllButItsOwnBackground) {
    GameObject* button = UiObject("UnlockButton");
    const Color background(0.3f, 0.5f, 0.9f, 0.8f);
    button->AddComponent<Image>()->color = background;
    button->AddComponent<Button>();
    // Added before the icon, label and badge exist, so the helper must find the parts later than
    // at its own creation.
    auto* helper = button->AddComponent<ButtonHelper>();
    Image* icon = UiObject("Padlock", button)->AddComponent<Image>();
    icon->color = Color(1.0f, 0.8f, 0.2f, 0.7f);
    Text* label = UiObject("Label", button)->AddComponent<Text>();
    label->color = Color::Black();
    GameObject* hidden = UiObject("Badge", button);
    Image* badge = hidden->AddComponent<Image>();
    // An inactive part must be recoloured too, or it would look wrong when shown later.
    hidden->SetActive(false);

    helper->DisableButton();
    EXPECT_FALSE(button->GetComponent<Button>()->interactable);
    for (const Graphic* part : {static_cast<Graphic*>(icon), static_cast<Graphic*>(label), static_cast<Graphic*>(badge)})
        EXPECT_EQ(part->color, Color(1.0f, 1.0f, 1.0f, 0.5f)) << part->gameObject().Name();
    helper->EnableButton();
    EXPECT_TRUE(button->GetComponent<Button>()->interactable);
    // The parts come back white and opaque, not in their earlier colours: the icon had alpha 0.7
    // and the label was black.
    for (const Graphic* part : {static_cast<Graphic*>(icon), static_cast<Graphic*>(label), static_cast<Graphic*>(badge)})
        EXPECT_EQ(part->color, Color::White()) << part->gameObject().Name();
    // The image on the button's own object keeps its colour and its alpha of 0.8 through both
    // calls.
    EXPECT_EQ(button->GetComponent<Image>()->color, background);
}

TEST_F(UiEffectsTest, AnAnimatedSpriteWaitsItsDelayThenShowsEachPictureInTurnAndStartsAgain) {
    const Sprite first{"flag-1"}, second{"flag-2"}, still{"flag-icon"};
    GameObject* flag = world().CreateObject("Flag");
    auto* sprite = flag->AddComponent<SpriteRenderer>();
    sprite->sprite = &still;
    auto* animation = flag->AddComponent<AnimatedSprite>();
    animation->sprites = {&first, &second};
    animation->initDelay = 0.5f;
    // This is the time of one picture, not of the whole round: the first shows from 0.5 to 0.75 s,
    // the second to 1.0 s, then the first again.
    animation->animationLength = 0.25f;
    Frame(0.0f);  // starts at 0 s
    // Checked in the middle of each picture's time, in small frames.
    const struct {
        // A few milliseconds before the middle of a picture's time, such as 0.62 in 0.5 to 0.75,
        // so rounding in the summed frames cannot reach a change.
        double seconds;
        const Sprite* shown;
    } timeline[] = {{0.4, &still}, {0.62, &first}, {0.87, &second}, {1.12, &first}, {1.37, &second}};
    for (const auto& step : timeline) {
        while (Time::Now().value < step.seconds) Frame(0.01f);
        EXPECT_EQ(sprite->sprite, step.shown) << "at " << step.seconds << " s";
    }
}

TEST_F(UiEffectsTest, ASpriteMoverTurnsRoundAtEachCornerWithoutPassingIt) {
    GameObject* car = world().CreateObject("Car");
    car->SetActive(false);  // the corners are fixed when the object first wakes
    car->transform().SetPosition({0.0f, 0.0f, -1.0f});
    auto* mover = car->AddComponent<SpriteMover>();
    mover->minX = -1.0f;
    mover->maxX = 1.0f;
    mover->maxY = 0.5f;
    mover->speed = 2.0f;
    // The limits have to be set by now, since waking reads them.
    car->SetActive(true);
    std::vector<int> turns;
    // 120 frames of 0.05 s make 6 s, enough for the four turns required below.
    for (int i = 0; i < 120; ++i) {
        const int before = mover->moveDirection;
        Frame(0.05f);
        const Vec3 at = car->transform().Position();
        EXPECT_GE(at.x, -1.0f);
        EXPECT_LE(at.x, 1.0f);
        EXPECT_FLOAT_EQ(at.z, -1.0f) << "it moves in the plane";
        // Compared across a single frame, so a turn is noted once, with the new direction.
        if (mover->moveDirection != before) turns.push_back(mover->moveDirection);
    }
    // Without a minimum the loop below would pass for a car that does not turn at all.
    ASSERT_GE(turns.size(), 4u);
    // The car starts in direction 1, so the first turn gives -1 and the signs alternate from
    // there.
    for (size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i], i % 2 == 0 ? -1 : 1);
}

TEST_F(UiEffectsTest, ALinkWithoutItsOwnUrlOpensTheStorePageFromTheSettings) {
    auto* link = UiObject("RateButton")->AddComponent<UrlClicker>();
    link->OnPointerClick(PointerEventData{});
    // Stops the test before index 0 is read when nothing was opened.
    ASSERT_EQ(backend.openedUrls.size(), 1u);
    EXPECT_EQ(backend.openedUrls[0], GameSettings::StorePageUrl());
    // Equality alone would also hold for an empty setting, so the start of the address is checked
    // as well.
    EXPECT_EQ(backend.openedUrls[0].rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace arc
