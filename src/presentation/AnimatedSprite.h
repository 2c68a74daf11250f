#pragma once
// Flips through pictures on the object's SpriteRenderer or Image: after initDelay seconds it shows
// sprites[0], sprites[1], ... each for animationLength seconds of game time, then starts again at
// the first, until the object goes away. An empty list leaves the picture as it is.
//
//   <SpriteRenderer sprite="flag-1"/> <AnimatedSprite sprites="flag-1, flag-2" animationLength="0.5"/>
#include <vector>

#include "platform/Component.h"

namespace arc {

struct Sprite;

class AnimatedSprite : public Component {
public:
    std::vector<const Sprite*> sprites;
    float initDelay = 0.0f;         // seconds
    float animationLength = 0.5f;   // seconds per picture

protected:
    void Start() override;

private:
    Sequence Animate();
};

}  // namespace arc
