/*
 * Checks the radius computed from a steering value: the formula at zero, half and full turn for
 * both signs, and the full turn against the minimum radius.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "race/CircleHelper.h"

namespace arc {
namespace {

TEST(CircleHelperTest, RadiusFollowsTheFormulaForEitherSign) {
    struct Case {
        float turn;
        float radius;
    };
    const Case cases[] = {{0.0f, 1.0f / 0.0001f - 3.0f}, {1.0f, 1.0f / 0.2001f - 3.0f}, {-1.0f, 1.0f / 0.2001f - 3.0f},
                          {0.5f, 1.0f / 0.1001f - 3.0f}, {-0.5f, 1.0f / 0.1001f - 3.0f}};
    // The tolerance scales with the radius: about 0.1 at 9997, about 0.00002 at 1.9975.
    for (const Case& c : cases) EXPECT_NEAR(CircleHelper::CalculateRadiusFromTurnValue(c.turn), c.radius, c.radius * 1e-5f) << c.turn;
}

TEST(CircleHelperTest, AFullTurnIsJustUnderTheMinimumRadius) {
    const float r = CircleHelper::CalculateRadiusFromTurnValue(1.0f);
    EXPECT_LT(r, CircleHelper::MIN_TURN_RADIUS);
    EXPECT_GT(r, CircleHelper::MIN_TURN_RADIUS - 0.01f);
}

}  // namespace
}  // namespace arc
