// The course objects: what the car touches reaches the running director through the switcher,
// flags count once, and the diagnostic collider and the flag tiles do what they say.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/TestWorld.h"
#include "courses/CourseHandler.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "platform/WorldDrawing.h"
#include "platform/headless/RecordingAudioDevice.h"
#include "presentation/AudioHandler.h"
#include "race/CarBehaviour.h"
#include "race/CrashCollider.h"
#include "race/FinishLine.h"
#include "race/FlagController.h"
#include "race/FlagTile.h"
#include "race/MidwayPoint.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/TestCollider.h"

namespace arc {
namespace {

using RaceType = RaceDirectorSwitcher::RaceType;

// Counts what the switcher forwards. Like every director it pauses the car at the goal.
class CountingDirector : public IRaceDirector {
public:
    void OnInputEvent() override {}
    void OnCrashedIntoObstacle() override { ++crashes; }
    void OnCrossedGoalLine() override {
        ++goals;
        if (car) car->CarPaused();
    }
    void OnCrossedMidwayPoint() override { ++midways; }
    CourseCarSetting GetCourseCarSetting() const override { return CourseCarSetting({}, 0.0f, 0.0f, 0.0f); }
    std::optional<CameraSetting> GetCourseCameraSetting() const override { return std::nullopt; }

    int crashes = 0, goals = 0, midways = 0;
    CarBehaviour* car = nullptr;
};

// Kept outside the fixture because the flag callback takes no arguments. It outlives a test, so
// SetUp sets it back to 0.
int flagsCollected = 0;
void CountFlag() { ++flagsCollected; }

// The car starts at the origin heading up (+y) at 5 units per second; things are put on its way.
class CourseObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaceDirectorSwitcher::Reset();
        CourseHandler::InstallFrom(R"(<courses><course><name>Test</name>
            <car speed="5" startX="0" startY="0" startRotation="0"/></course></courses>)");
        CourseHandler::Instance().currentCourse = "Test";
        flagsCollected = 0;
        FlagController::onFlagCollected = &CountFlag;
        engine.backend.SetAudioDevice(&audio);
        engine.world().CreateScene("Course");
    }
    // The callback, the switcher and the log sink outlive the fixture, so they must not keep
    // pointing into this test: the switcher was given the address of director, and the log test's
    // sink writes into a local vector.
    void TearDown() override {
        FlagController::onFlagCollected = nullptr;
        RaceDirectorSwitcher::Reset();
        CourseHandler::Reset();
        Debug::SetSink({});
    }

    // Start runs in the frame without time and leaves the car paused at the origin, so callers
    // have to unpause it. The box reaches 0.48 units ahead of the car's centre, which decides when
    // it touches something.
    CarBehaviour* MakeCar() {
        GameObject* object = engine.world().CreateObject("Car");
        object->AddComponent<Rigidbody2D>();
        Collider2D* box = object->AddComponent<Collider2D>();
        box->size = {0.52f, 0.96f};
        box->Refresh();  // made live when added: the new size needs a rebuild
        car = object->AddComponent<CarBehaviour>();
        director.car = car;
        engine.Frame(0.0f);
        return car;
    }
    // A box at (0, y) across the car's way: solid, or a trigger.
    GameObject* Place(const char* name, float y, bool trigger, float width = 4.0f) {
        GameObject* object = engine.world().CreateObject(name);
        object->transform().SetPosition({0.0f, y, 0.0f});
        Collider2D* area = object->AddComponent<Collider2D>();
        area->size = {width, 0.4f};
        area->isTrigger = trigger;
        area->Refresh();
        return object;
    }
    GameObject* PlaceFlag(float y) {
        GameObject* flag = Place("Flag", y, true, 0.7f);
        flag->AddComponent<SpriteRenderer>();
        flag->AddComponent<FlagController>()->animationSprites = {&wave0, &wave1};
        return flag;
    }
    // Registers the director under the type and then makes that type the running race, so that the
    // switcher has a director to forward to.
    void Register(RaceType type) {
        RaceDirectorSwitcher& switcher = RaceDirectorSwitcher::Instance();
        switcher.Register(type, &director);
        if (type == RaceType::Challenge) switcher.SetChallengeRace();
        if (type == RaceType::Championship) switcher.SetChampionshipRace();
        if (type == RaceType::Debug) switcher.SetDebugRace();
        if (type == RaceType::Tutorial) switcher.SetTutorialRace();
    }
    // Adding 0.5 before the cast rounds to the nearest step count. The float division may land
    // just under a whole number, and the cast alone would then lose a step; 1.5 seconds are 75
    // steps.
    void Drive(float seconds) { engine.Frames(static_cast<int>(seconds / Time::FIXED_DELTA_TIME + 0.5f), Time::FIXED_DELTA_TIME); }

    // Members are destroyed in reverse order of declaration, so this one has to stay above engine.
    RecordingAudioDevice audio;  // outlives the engine that plays on it
    test::TestEngine engine;
    CountingDirector director;
    CarBehaviour* car = nullptr;
    const Sprite wave0{"flag-1"};
    const Sprite wave1{"flag-2"};
};

enum class Kind { Obstacle, Finish, Midway };

struct EventCase {
    const char* name;
    Kind kind;
    RaceType race;
    int crashes, goals, midways;
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class CourseEventTest : public CourseObjectTest, public ::testing::WithParamInterface<EventCase> {};

// Obstacles are solid, the finish line and the midway gate are triggers. The drive is long enough
// for 7.5 units, right through a midway gate, so an event repeated inside the gate or on leaving
// it would raise the count above 1.
TEST_P(CourseEventTest, WhatTheCarTouchesReachesTheDirectorOfTheRaceTypeOnce) {
    const EventCase& c = GetParam();
    Register(c.race);
    GameObject* object = Place("Thing", 3.0f, c.kind != Kind::Obstacle);
    if (c.kind == Kind::Obstacle) object->AddComponent<CrashCollider>();
    if (c.kind == Kind::Finish) object->AddComponent<FinishLine>();
    if (c.kind == Kind::Midway) object->AddComponent<MidwayPoint>();
    MakeCar()->CarUnpaused();
    Drive(1.5f);
    EXPECT_EQ(director.crashes, c.crashes);
    EXPECT_EQ(director.goals, c.goals);
    EXPECT_EQ(director.midways, c.midways);
}

// A tutorial's director hears of crashes but not of midway gates, so the last case expects zero
// although the car drives through the gate.
INSTANTIATE_TEST_SUITE_P(
    Objects, CourseEventTest,
    ::testing::Values(EventCase{"AnObstacleInAChallenge", Kind::Obstacle, RaceType::Challenge, 1, 0, 0},
                      EventCase{"AnObstacleInATutorial", Kind::Obstacle, RaceType::Tutorial, 1, 0, 0},
                      EventCase{"AFinishLineInAChallenge", Kind::Finish, RaceType::Challenge, 0, 1, 0},
                      EventCase{"AFinishLineInADebugRace", Kind::Finish, RaceType::Debug, 0, 1, 0},
                      EventCase{"AMidwayGateInAChampionship", Kind::Midway, RaceType::Championship, 0, 0, 1},
                      EventCase{"AMidwayGateInAChallenge", Kind::Midway, RaceType::Challenge, 0, 0, 1},
                      EventCase{"AMidwayGateInATutorialCountsNothing", Kind::Midway, RaceType::Tutorial, 0, 0, 0}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

// The car touches the finish line with its centre at 2.32 and would touch the wall at 3.22, nine
// steps later. The pause in OnCrossedGoalLine must take effect within those steps, as two seconds
// of driving would otherwise carry the car into the wall.
TEST_F(CourseObjectTest, ACarPausedAtTheGoalNeverReachesTheObstacleJustBeyondIt) {
    Register(RaceType::Challenge);
    Place("Finish", 3.0f, true)->AddComponent<FinishLine>();
    Place("Wall", 3.9f, false)->AddComponent<CrashCollider>();
    MakeCar()->CarUnpaused();
    Drive(2.0f);
    EXPECT_EQ(director.goals, 1);
    EXPECT_EQ(director.crashes, 0);
    EXPECT_TRUE(car->isPaused);
}

TEST_F(CourseObjectTest, AFlagWavesItsTwoPicturesHalfASecondEach) {
    GameObject* flag = PlaceFlag(20.0f);
    engine.Frame(0.0f);
    SpriteRenderer* renderer = flag->GetComponent<SpriteRenderer>();
    std::vector<const Sprite*> shown;
    // The looks fall at 0.24, 0.74, 1.24 and 1.74 seconds, well away from the half-second changes,
    // where a rounding error could pick either picture.
    engine.Frames(12, Time::FIXED_DELTA_TIME);  // looked at a quarter of a second into each picture
    for (int i = 0; i < 4; ++i) {
        shown.push_back(renderer->sprite);
        engine.Frames(25, Time::FIXED_DELTA_TIME);
    }
    EXPECT_EQ(shown, (std::vector<const Sprite*>{&wave0, &wave1, &wave0, &wave1}));
}

TEST_F(CourseObjectTest, AFlagCountsOnceAndThenShowsNothingAndStopsWaving) {
    GameObject* flag = PlaceFlag(2.0f);
    PlaceFlag(4.0f);
    MakeCar()->CarUnpaused();
    // Half a second is 2.5 units, which puts the car's front at 2.98: past the start of the first
    // flag at 1.8 but short of the second at 3.8.
    Drive(0.5f);
    EXPECT_EQ(flagsCollected, 1);
    SpriteRenderer* renderer = flag->GetComponent<SpriteRenderer>();
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_FALSE(flag->GetComponent<Collider2D>()->Enabled());
    const Sprite* shownAtCollection = renderer->sprite;
    Drive(1.0f);
    EXPECT_EQ(flagsCollected, 2) << "the second flag counts for itself";
    EXPECT_EQ(renderer->sprite, shownAtCollection) << "no more waving";
    // Through both flags again: nothing more.
    car->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Drive(1.5f);
    // Shows that the car really passed both flags again, without which the unchanged count would
    // prove nothing.
    EXPECT_GT(car->transform().Position().y, 5.0f);
    EXPECT_EQ(flagsCollected, 2);
}

TEST_F(CourseObjectTest, ACollectedFlagPlaysItsJingleThroughTheSoundPlayerAtPitchOne) {
    engine.world().CreateObject("AudioHandler")->AddComponent<AudioHandler>();
    engine.Frame(0.0f);
    const AudioClip jingle{"flag-collect", 7, 22050, 44100, 1};
    // The flag keeps a pointer to the clip, so jingle has to live until the drive is over.
    PlaceFlag(2.0f)->GetComponent<FlagController>()->collectJingle = &jingle;
    // Drops whatever was recorded while the sound player started, leaving the flag's own play to
    // count.
    audio.calls.clear();
    MakeCar()->CarUnpaused();
    Drive(0.5f);
    const std::vector<AudioCall> plays = audio.CallsOf(AudioCall::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "flag-collect");
    EXPECT_EQ(plays[0].params.pitch, 1.0f);
}

// With no callback and no AudioHandler in the world, the disabled collider is the sign that the
// flag was taken.
TEST_F(CourseObjectTest, AFlagWithoutSoundPlayerOrDirectorIsStillCollectedQuietly) {
    FlagController::onFlagCollected = nullptr;
    GameObject* flag = PlaceFlag(2.0f);
    MakeCar()->CarUnpaused();
    Drive(0.5f);
    EXPECT_FALSE(flag->GetComponent<Collider2D>()->Enabled());
    EXPECT_TRUE(audio.CallsOf(AudioCall::Kind::Play).empty());
}

// The trigger lets the car pass and the wall at 4 is met after it, which fixes the order of the
// lines. The director is registered, so its zero counts show that this collider reports neither
// crash nor goal.
TEST_F(CourseObjectTest, TheTestColliderLogsContactsAndTriggerEntriesAndNothingElse) {
    std::vector<std::string> lines;
    Debug::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Register(RaceType::Challenge);
    Place("Background trigger", 2.0f, true)->AddComponent<TestCollider>();
    Place("Background wall", 4.0f, false)->AddComponent<TestCollider>();
    MakeCar()->CarUnpaused();
    Drive(1.5f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Triggered into a background!", "Crashed into a background!"}));
    EXPECT_EQ(director.crashes + director.goals, 0);
}

TEST_F(CourseObjectTest, AFlagTileCyclesItsAnimationAtTheFrameRateFromTimeZero) {
    const Sprite a{"a"}, b{"b"}, c{"c"};
    GameObject* tile = engine.world().CreateObject("Tile");
    SpriteRenderer* renderer = tile->AddComponent<SpriteRenderer>();
    FlagTile* flagTile = tile->AddComponent<FlagTile>();
    flagTile->animation = {&a, &b, &c};
    flagTile->animationFrameRate = 4.0f;
    FlagTile::TileAnimationData data;
    EXPECT_TRUE(flagTile->GetTileAnimationData(4.0f, data));
    // The data points at the tile's own list, not at a copy, so the tile must outlive it.
    EXPECT_EQ(data.animatedSprites, &flagTile->animation);
    EXPECT_EQ(data.animationSpeed, 4.0f);
    EXPECT_EQ(data.animationStartTime, 0.0f);
    std::vector<const Sprite*> shown;
    // At 4 pictures a second one lasts 0.25 seconds, so the looks at 0, 0.25, 0.5 and 0.75 seconds
    // land on pictures 0, 1, 2 and, past the end of the three, 0 again.
    for (int i = 0; i < 4; ++i) {
        engine.Frame(i == 0 ? 0.0f : 0.25f);
        shown.push_back(renderer->sprite);
    }
    EXPECT_EQ(shown, (std::vector<const Sprite*>{&a, &b, &c, &a}));
}

}  // namespace
}  // namespace arc
