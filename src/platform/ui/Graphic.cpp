/*
 * Combines a graphic's own colour, its tint and the context's alpha.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiDrawContext.h"

namespace arc {

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    Color c = color * tint;
    c.a *= ctx.Alpha();
    return c;
}

}  // namespace arc
