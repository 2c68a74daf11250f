/*
 * Picks one drawing component at construction and forwards sprite, colour and visibility to it.
 * The constructor fills at most one of the two handles. The setters can therefore try both in turn
 * and still change no more than one picture.
 */
#include "presentation/SpriteTarget.h"

#include "platform/GameObject.h"
#include "platform/WorldDrawing.h"
#include "platform/ui/Image.h"

namespace arc {

SpriteTarget::SpriteTarget(const GameObject& object) {
    renderer = Handle<SpriteRenderer>(object.GetComponent<SpriteRenderer>());
    if (!renderer) image = Handle<Image>(object.GetComponent<Image>());
}

bool SpriteTarget::Exists() const { return renderer || image; }

void SpriteTarget::SetSprite(const Sprite* sprite) const {
    if (SpriteRenderer* r = renderer.Get()) r->sprite = sprite;
    if (Image* i = image.Get()) i->sprite = sprite;
}

Color SpriteTarget::GetColor() const {
    if (SpriteRenderer* r = renderer.Get()) return r->color;
    if (Image* i = image.Get()) return i->color;
    // Without a picture the answer is white; SetAlpha then passes that on to SetColor, which
    // changes nothing.
    return Color::White();
}

void SpriteTarget::SetColor(Color color) const {
    if (SpriteRenderer* r = renderer.Get()) r->color = color;
    if (Image* i = image.Get()) i->color = color;
}

void SpriteTarget::SetAlpha(float alpha) const { SetColor(GetColor().WithAlpha(alpha)); }

void SpriteTarget::SetVisible(bool on) const {
    if (SpriteRenderer* r = renderer.Get()) r->SetEnabled(on);
    if (Image* i = image.Get()) i->SetEnabled(on);
}

}  // namespace arc
