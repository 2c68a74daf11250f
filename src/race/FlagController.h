#pragma once
// A collectible flag of a course: waves by showing animationSprites[0] and [1] for half a
// second each, over and over, from before its first frame. When a body enters its trigger area
// the flag plays collectJingle (if there is a sound player), tells the challenge director, stops
// waving and switches off its sprite renderer and its trigger area, so it counts once.
//
// The flag's object also carries a SpriteRenderer and a box-shaped trigger Collider2D.
// Only the challenge director counts flags; the other directors deactivate the "Flags" group.
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"

namespace arc {

class FlagController : public Component {
public:
    static constexpr float FRAME_SECONDS = 0.5f;

    // Where a collected flag is reported: the challenge director points this at its own
    // OnFlagCollected when its scene is created and sets it back to null when it goes; while it
    // is null a collected flag is reported nowhere.
    static void (*onFlagCollected)();

    std::vector<const Sprite*> animationSprites;
    const AudioClip* collectJingle = nullptr;

protected:
    void Start() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    Sequence Animate();
};

}  // namespace arc
