#include "platform/ui/UiRoles.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace arc {

const UiRoles& UiRoles::Get() {
    static const UiRoles roles{ComponentRoles::Define<Canvas>(),      ComponentRoles::Define<CanvasGroup>(),
                               ComponentRoles::Define<Selectable>(),  ComponentRoles::Define<ScrollRect>(),
                               ComponentRoles::Define<RectMask2D>(),  ComponentRoles::Define<Graphic>(),
                               ComponentRoles::Define<Outline>(),     ComponentRoles::Define<LayoutGroup>(),
                               ComponentRoles::Define<LayoutElement>()};
    return roles;
}

}  // namespace arc
