#pragma once
// A glint that comes and goes on the object's SpriteRenderer or Image.
//
// Before its first frame the picture is hidden; after a random wait of 0 to maxStartDelay seconds
// (so that several sparkles do not blink together) it shows at alpha 0, then forever: fades in
// to alpha 1 at deltaAlphaPerTime per second, stays sparkleTime seconds, fades out to 0 the same
// way and stays dark notSparkleTime seconds. Game time throughout; the colour is kept.
#include "platform/Component.h"

namespace arc {

class SparkleController : public Component {
public:
    float deltaAlphaPerTime = 2.0f;  // alpha per second
    float sparkleTime = 0.3f;         // seconds fully shown
    float notSparkleTime = 1.5f;      // seconds dark
    float maxStartDelay = 2.0f;       // seconds

protected:
    void Start() override;

private:
    Sequence Sparkle();
};

}  // namespace arc
