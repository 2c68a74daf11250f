/*
 * Runs coroutine sequences on a component and checks, from a log the steps write, how far each one
 * got. Starting a sequence runs it at once up to its first wait; from then on the engine's frames
 * resume it. The name given at the start is the key for stopping it or asking whether it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"

namespace arc {
namespace {

class Sequencer : public Component {
public:
    std::vector<std::string> log;

    Sequence WaitOneSecond() {
        log.push_back("begin");
        co_await WaitSeconds(1.0f);
        log.push_back("after 1 s");
    }
    Sequence Inner() {
        log.push_back("inner begin");
        co_await NextFrame();
        log.push_back("inner end");
    }
    Sequence Outer() {
        log.push_back("outer begin");
        co_await Inner();
        log.push_back("outer end");
    }
    Sequence Forever() {
        while (true) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    Sequence StopsItself() {
        log.push_back("self");
        // The coroutine is still executing when it stops itself, so its frame has to stay alive
        // until the next co_await hands control back.
        StopSequence("self");
        co_await NextFrame();
        log.push_back("never");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.world().CreateScene("S");
        s = t.world().CreateObject("O")->AddComponent<Sequencer>();
        // A frame of zero length completes the setup without moving the game clock.
        t.Frame(0.0f);
    }
    test::TestEngine t;
    Sequencer* s = nullptr;
};

TEST_F(SequenceTest, AOneSecondGameTimeWaitDoesNotAdvanceAtTimeScaleZero) {
    s->StartSequence("wait", s->WaitOneSecond());
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    Time::SetTimeScale(0.0f);
    t.Frames(180, 1.0f / 60.0f);  // three real seconds, frozen
    EXPECT_EQ(s->log.size(), 1u);
    Time::SetTimeScale(1.0f);
    // 59 frames make about 0.983 s, still short of the wait. Two more make 61 / 60 s, past it
    // whichever way the float sums round; a check at exactly 60 could go either way.
    t.Frames(59, 1.0f / 60.0f);
    EXPECT_EQ(s->log.size(), 1u);
    t.Frames(2, 1.0f / 60.0f);
    EXPECT_EQ(s->log.back(), "after 1 s");
}

TEST_F(SequenceTest, AnAwaitedSequenceRunsToItsEndBeforeTheOuterOneGoesOn) {
    s->StartSequence("outer", s->Outer());
    // The inner sequence begins within the same step as the co_await, without a frame in between.
    EXPECT_EQ(s->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    t.Frame();
    // The inner end and the outer continuation share one frame, so nesting costs no extra frame.
    EXPECT_EQ(s->log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    EXPECT_FALSE(s->IsSequenceRunning("outer"));
}

TEST_F(SequenceTest, StoppingByNameEndsItAndStoppingOneThatIsNotRunningDoesNothing) {
    s->StopSequence("nothing");
    s->StartSequence("ticks", s->Forever());
    t.Frames(2);
    // One tick comes from the start itself and one from each of the two frames.
    EXPECT_EQ(s->log.size(), 3u);
    s->StopSequence("ticks");
    s->StopSequence("ticks");
    t.Frames(3);
    EXPECT_EQ(s->log.size(), 3u);
    EXPECT_FALSE(s->IsSequenceRunning("ticks"));
}

TEST_F(SequenceTest, ASequenceThatStopsItselfEndsAfterItsCurrentStep) {
    s->StartSequence("self", s->StopsItself());
    t.Frames(2);
    EXPECT_EQ(s->log, (std::vector<std::string>{"self"}));
}

TEST_F(SequenceTest, SequencesEndWithTheirOwnerAndWhileItIsHidden) {
    s->StartSequence("ticks", s->Forever());
    s->gameObject().SetActive(false);
    t.Frames(2);
    // Just the tick from the start: hiding the object ended the sequence before a frame could
    // resume it.
    EXPECT_EQ(s->log.size(), 1u);
    s->gameObject().SetActive(true);
    s->StartSequence("ticks", s->Forever());
    t.world().Destroy(&s->gameObject());
    t.Frames(2);
    // The component goes with its object, so the check asks the world by name and no longer
    // touches s.
    EXPECT_EQ(t.world().Find("O"), nullptr);
}

}  // namespace
}  // namespace arc
