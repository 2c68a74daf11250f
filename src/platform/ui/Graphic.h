#pragma once
// Base of everything the UI draws: a colour and whether pointers hit it.
//
// The UI pass calls Draw once a frame for every enabled Graphic on an active object below a
// drawn canvas, in hierarchy order (later siblings on top). The object's rectangle, its
// transform (rotation and scale included) and the alpha of the canvas groups above come in the
// context. Pointers hit the topmost Graphic with raycastTarget whose rectangle holds the point,
// whatever its colour (a transparent Image makes an invisible touch surface).
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class UiDrawContext;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // A multiplier for the drawn colour, set by a Selectable that targets this graphic (its
    // pressed and disabled looks). Kept apart from color, so that game code setting the colour
    // and the button's look never overwrite each other.
    void SetTint(Color t) { tint = t; }
    Color Tint() const { return tint; }

    virtual void Draw(UiDrawContext& ctx) = 0;

protected:
    // color x tint, with the canvas groups' alpha.
    Color DrawColor(const UiDrawContext& ctx) const;

private:
    Color tint = Color::White();
};

}  // namespace arc
