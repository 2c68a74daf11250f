// The race's own sine and cosine: the true values rounded to float (checked against long double
// on a sweep wider than any race's angles), the exact quadrant points, and no NaN surprises.
// The browser test checks that a race gives the same result in both builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Trig.h"

using namespace arc;

TEST(Trig, SineAndCosineAreTheTrueValuesRoundedToFloat) {
    int wrong = 0;
    for (int i = 0; i <= 200000; ++i) {
        const float x = -1000.0f + 2000.0f * static_cast<float>(i) / 200000.0f;
        float s = 0.0f, c = 0.0f;
        trig::SinCos(x, s, c);
        const long double wide = static_cast<long double>(x);
        if (s != static_cast<float>(std::sin(wide)) || c != static_cast<float>(std::cos(wide))) ++wrong;
        ASSERT_EQ(s, trig::Sin(x));
        ASSERT_EQ(c, trig::Cos(x));
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Trig, QuadrantPointsAndSpecialValues) {
    struct Case {
        float x, sine, cosine;
    };
    for (const Case& k : {Case{0.0f, 0.0f, 1.0f}, Case{-0.0f, -0.0f, 1.0f}, Case{1e-30f, 1e-30f, 1.0f},
                          Case{3.14159265f, -8.742278e-8f, -1.0f}, Case{1.5707964f, 1.0f, -4.371139e-8f},
                          Case{4.712389f, -1.0f, 1.1924881e-8f}}) {
        EXPECT_EQ(trig::Sin(k.x), k.sine) << k.x;
        EXPECT_EQ(trig::Cos(k.x), k.cosine) << k.x;
    }
    EXPECT_TRUE(std::isnan(trig::Sin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(trig::Cos(std::numeric_limits<float>::quiet_NaN())));
}
