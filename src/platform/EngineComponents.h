#pragma once
// Registers the engine's own world components for scene files (once; later calls do nothing):
//   Camera          orthographicSize, backgroundColor, isMain
//   SpriteRenderer  sprite, color, sortingOrder, flipX, flipY, drawMode (0 Simple, 1 Tiled), size
//   PolygonRenderer points ("x y, x y, ..."), color, sprite, textureSize, sortingOrder
//   PathRenderer    points, width, loop, color, sprite, textureSize, sortingOrder
// and the physics and sound components (Collider2D, Rigidbody2D, AudioSource).

namespace arc {

void RegisterEngineComponents();

}  // namespace arc
