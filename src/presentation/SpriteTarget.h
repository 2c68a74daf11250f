#pragma once
// The picture an effect works on: the SpriteRenderer of a world object, or the Image of a UI
// object (the SpriteRenderer wins when an object has both). Holds it weakly; every operation
// does nothing once it is gone or when the object has neither.
#include "platform/Math.h"
#include "platform/Object.h"

namespace arc {

class GameObject;
class Image;
class SpriteRenderer;
struct Sprite;

class SpriteTarget {
public:
    SpriteTarget() = default;
    explicit SpriteTarget(const GameObject& object);

    bool Exists() const;
    void SetSprite(const Sprite* sprite) const;
    Color GetColor() const;
    void SetColor(Color color) const;
    // The colour kept, its alpha changed.
    void SetAlpha(float alpha) const;
    // Draws the picture or not (enables or disables the drawing component).
    void SetVisible(bool on) const;

private:
    Handle<SpriteRenderer> renderer;
    Handle<Image> image;
};

}  // namespace arc
