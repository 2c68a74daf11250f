#include "platform/Trig.h"

#include <cmath>

namespace arc::trig {

namespace {
// pi/2 split in three parts whose products with the quadrant count are exact (Cody and Waite),
// so the reduced angle keeps full double precision for every quadrant count a race reaches.
constexpr double TWO_OVER_PI = 0.6366197723675814;
constexpr double PI_OVER_2_A = 1.5707963267341256;        // 33 bits
constexpr double PI_OVER_2_B = 6.077100506303966e-11;     // the next 33 bits
constexpr double PI_OVER_2_C = 2.0222662487959506e-21;    // the rest

// Taylor series on |r| <= pi/4: the first term left out is below 1e-19 of the result.
double SinNear(double r) {
    const double r2 = r * r;
    double p = -1.0 / 1307674368000.0;  // -1/15!
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

double CosNear(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * r2 - 1.0 / 87178291200.0;
    p = p * r2 + 1.0 / 479001600.0;
    p = p * r2 - 1.0 / 3628800.0;
    p = p * r2 + 1.0 / 40320.0;
    p = p * r2 - 1.0 / 720.0;
    p = p * r2 + 1.0 / 24.0;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// The angle as a quadrant count k and a remainder r in [-pi/4, pi/4]: x = k pi/2 + r.
double Reduce(double x, long& quadrant) {
    const double k = std::nearbyint(x * TWO_OVER_PI);
    quadrant = static_cast<long>(k);
    return ((x - k * PI_OVER_2_A) - k * PI_OVER_2_B) - k * PI_OVER_2_C;
}
}  // namespace

void SinCos(float radians, float& sine, float& cosine) {
    if (!std::isfinite(radians)) {
        sine = cosine = std::nanf("");
        return;
    }
    long quadrant = 0;
    const double r = Reduce(static_cast<double>(radians), quadrant);
    const double s = SinNear(r), c = CosNear(r);
    switch (quadrant & 3) {
        case 0: sine = static_cast<float>(s), cosine = static_cast<float>(c); break;
        case 1: sine = static_cast<float>(c), cosine = static_cast<float>(-s); break;
        case 2: sine = static_cast<float>(-s), cosine = static_cast<float>(-c); break;
        default: sine = static_cast<float>(-c), cosine = static_cast<float>(s); break;
    }
}

float Sin(float radians) {
    float s = 0.0f, c = 0.0f;
    SinCos(radians, s, c);
    return s;
}

float Cos(float radians) {
    float s = 0.0f, c = 0.0f;
    SinCos(radians, s, c);
    return c;
}

}  // namespace arc::trig
