#pragma once
// An animated map tile for flag decorations. The engine has no tile maps, so the tile is a
// component beside a SpriteRenderer that plays the tile's animation itself: it shows
// animation[0], animation[1], ... each for 1 / animationFrameRate seconds of game time, from
// the game clock's start (all tiles wave in step), and starts again at the first.
//
// animationFrameRate stands for the tile map's frame rate; GetTileAnimationData answers what a
// tile map would ask of the tile.
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"

namespace arc {

class FlagTile : public Component {
public:
    struct TileAnimationData {
        const std::vector<const Sprite*>* animatedSprites = nullptr;
        float animationSpeed = 0.0f;
        float animationStartTime = 0.0f;
    };

    std::vector<const Sprite*> animation;
    float animationFrameRate = 2.0f;  // frames per second

    // The sprite list, the speed equal to the tile map's frame rate, start time 0; true: animated.
    bool GetTileAnimationData(float tileMapFrameRate, TileAnimationData& data) const;
    // The frame shown at a game time (seconds), for a list that is not empty.
    size_t FrameAt(double seconds) const;

protected:
    void Update() override;
};

}  // namespace arc
