/*
 * Counts heap allocations over sixty frames while audio sources loop a clip, let eight one-shots
 * run out and wait for a delayed start.
 */
#include <gtest/gtest.h>

#include "../TestWorld.h"
#include "../alloc/AllocationCounter.h"
#include "platform/AudioSource.h"

namespace arc {
namespace {

TEST(AudioSteadyFrameTest, ChannelsCountingDownAndForgettingEndedVoicesAllocateNothing) {
    test::TestEngine t;
    t.world().CreateScene("S");
    static const AudioClip music{"music", 1, 44100 * 60, 44100, 2};
    static const AudioClip click{"click", 2, 2205, 44100, 1};  // 0.05 s
    AudioSource* musicChannel = t.world().CreateObject("Music")->AddComponent<AudioSource>();
    AudioSource* effects = t.world().CreateObject("Effects")->AddComponent<AudioSource>();
    AudioSource* later = t.world().CreateObject("Later")->AddComponent<AudioSource>();
    t.Frames(2);
    musicChannel->clip = &music;
    musicChannel->loop = true;
    musicChannel->Play();
    for (int i = 0; i < 8; ++i) effects->PlayOneShot(&click);
    later->clip = &music;
    // Both closing checks need the sixty frames to last longer than the 0.05 s click but less than
    // these 5 s.
    later->PlayDelayed(5.0f);
    // Taken after the play calls, so what starting a voice allocates stays out of the difference.
    const size_t before = test::AllocationCount();
    t.Frames(60);  // the one-shots end and are forgotten; the delayed start is still waiting
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(effects->OneShotCount(), 0);
    EXPECT_TRUE(later->IsPlaying());
}

}  // namespace
}  // namespace arc
