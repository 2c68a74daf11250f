#pragma once
// A loading spinner: spins from its first frame, DEGREES_PER_FRAME counter-clockwise every frame
// about the axis out of the screen, until StopSpinning (it stays at the angle it reached).
#include "platform/Component.h"

namespace arc {

class LoadingIconController : public Component {
public:
    static constexpr float DEGREES_PER_FRAME = 3.0f;

    void StartSpinning() { spinning = true; }
    void StopSpinning() { spinning = false; }
    bool IsSpinning() const { return spinning; }

protected:
    void Start() override { StartSpinning(); }
    void Update() override;

private:
    bool spinning = false;
};

}  // namespace arc
