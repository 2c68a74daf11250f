/*
 * Turns the game clock into an index of the sprite list on each update and shows that sprite. No
 * position is stored between updates, so the picture depends on the time alone.
 */
#include "race/FlagTile.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/WorldDrawing.h"

namespace arc {

bool FlagTile::GetTileAnimationData(float tileMapFrameRate, TileAnimationData& data) const {
    data.animatedSprites = &animation;
    data.animationSpeed = tileMapFrameRate;
    data.animationStartTime = 0.0f;
    return true;
}

size_t FlagTile::FrameAt(double seconds) const {
    TileAnimationData data;
    GetTileAnimationData(animationFrameRate, data);
    const double frames = std::floor((seconds - data.animationStartTime) * data.animationSpeed);
    const double count = static_cast<double>(animation.size());
    // A floored remainder keeps the index in range for times before the start too: with 3 sprites,
    // frame 7 gives 7 - 2 * 3 = 1 and frame -1 gives -1 + 3 = 2.
    const double index = frames - std::floor(frames / count) * count;
    return static_cast<size_t>(index);
}

void FlagTile::Update() {
    // FrameAt divides by the sprite count, so an empty list must stop here; the negated test also
    // turns away a NaN rate.
    if (animation.empty() || !(animationFrameRate > 0.0f)) return;
    if (SpriteRenderer* renderer = GetComponent<SpriteRenderer>()) renderer->sprite = animation[FrameAt(Time::Now().value)];
}

}  // namespace arc
