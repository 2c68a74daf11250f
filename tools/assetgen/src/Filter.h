#pragma once
// A state-variable filter (the trapezoidal form), stable while its cutoff sweeps quickly.

#include "Score.h"

namespace arc::assetgen {

class Filter {
public:
    Filter(FilterMode mode, double resonance, double sampleRate);

    void SetCutoff(double hertz);
    double Process(double input);

private:
    FilterMode mode;
    double damping;  // 2 at no resonance, near 0 at full
    double sampleRate;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double state1 = 0.0, state2 = 0.0;
};

}  // namespace arc::assetgen
