#include "platform/ui/UiRegistry.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/BackKeyButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace arc {

namespace {
// Fields declared in a base class are named with the base's member pointer, given the type.
template <class T>
TypeBuilder<T>& GraphicFields(TypeBuilder<T>& b) {
    // The word template is required after the dot because the builder's type depends on T; without
    // it the angle bracket would be read as less-than. &Graphic::color is a pointer to a member of
    // Graphic even when T is Image, which is why the value type is spelled out.
    return b.template Field<Color>("color", &Graphic::color).template Field<bool>("raycastTarget", &Graphic::raycastTarget);
}

template <class T>
TypeBuilder<T>& SelectableFields(TypeBuilder<T>& b) {
    return b.template Field<bool>("interactable", &Selectable::interactable)
        .template Field<Handle<Graphic>>("targetGraphic", &Selectable::targetGraphic)
        .template Field<Color>("normalColor", &Selectable::normalColor)
        .template Field<Color>("pressedColor", &Selectable::pressedColor)
        .template Field<Color>("disabledColor", &Selectable::disabledColor)
        .template Field<float>("pressedScale", &Selectable::pressedScale);
}

template <class T>
TypeBuilder<T>& LayoutGroupFields(TypeBuilder<T>& b) {
    // Padding, alignment and fitContent belong to LayoutGroup, so the two linear groups and the
    // grid get them here.
    return b.template Field<Padding>("padding", &LayoutGroup::padding)
        .template Field<TextAnchor>("childAlignment", &LayoutGroup::childAlignment)
        .template Field<bool>("fitContent", &LayoutGroup::fitContent);
}

// Registers T, which must derive from HorizontalOrVerticalLayoutGroup, under the given name. Both
// linear groups have the same fields, so one body keeps their attribute lists identical.
template <class T>
void RegisterLinearGroup(ComponentRegistry& r, const char* name) {
    using G = HorizontalOrVerticalLayoutGroup;
    auto b = r.Register<T>(name).NeedsRect();
    LayoutGroupFields(b)
        .template Field<float>("spacing", &G::spacing)
        .template Field<bool>("childControlWidth", &G::childControlWidth)
        .template Field<bool>("childControlHeight", &G::childControlHeight)
        .template Field<bool>("childForceExpandWidth", &G::childForceExpandWidth)
        .template Field<bool>("childForceExpandHeight", &G::childForceExpandHeight);
}

void RegisterGraphics(ComponentRegistry& r) {
    auto image = r.Register<Image>("Image").NeedsRect();
    GraphicFields(image)
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("coverWindow", &Image::coverWindow);
    auto text = r.Register<Text>("Text").NeedsRect();
    GraphicFields(text)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
    r.Register<Outline>("Outline")
        .NeedsRect()
        .Field("effectColor", &Outline::effectColor)
        .Field("effectDistance", &Outline::effectDistance)
        .Field("useGraphicAlpha", &Outline::useGraphicAlpha);
}

void RegisterControls(ComponentRegistry& r) {
    r.Register<BackKeyButton>("BackKeyButton");
    r.Register<BackKeyStop>("BackKeyStop");
    auto button = r.Register<Button>("Button").NeedsRect();
    SelectableFields(button).Field("onClick", &Button::onClick).Field("pressedByReturn", &Button::pressedByReturn);
    auto field = r.Register<TextField>("TextField").NeedsRect();
    SelectableFields(field)
        .Field("onSubmit", &TextField::onSubmit)
        .Field("maxCharacters", &TextField::maxCharacters)
        .Field("upperCase", &TextField::upperCase)
        .Field("placeholder", &TextField::placeholder)
        .Field("placeholderColor", &TextField::placeholderColor);
    auto slider = r.Register<Slider>("Slider").NeedsRect();
    SelectableFields(slider)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
    r.Register<ScrollRect>("ScrollRect")
        .NeedsRect()
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

void RegisterLayout(ComponentRegistry& r) {
    RegisterLinearGroup<VerticalLayoutGroup>(r, "VerticalLayoutGroup");
    RegisterLinearGroup<HorizontalLayoutGroup>(r, "HorizontalLayoutGroup");
    auto grid = r.Register<GridLayoutGroup>("GridLayoutGroup").NeedsRect();
    // The grid shares the padding helper but not RegisterLinearGroup, as its spacing is a pair ("x
    // y") of its own and it has no childControl or childForceExpand fields.
    LayoutGroupFields(grid)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    r.Register<LayoutElement>("LayoutElement")
        .NeedsRect()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}
}  // namespace

// Canvas stands for the whole set: it is registered in the same call as the rest, so finding it
// means that an earlier call has been here. A component added to this function needs no check of
// its own, but it must go below the return.
void RegisterUiComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    // Registering again would free the type records that live components point at.
    if (r.Find(typeid(Canvas))) return;
    r.Register<Canvas>("Canvas").NeedsRect().Field("sortingOrder", &Canvas::sortingOrder);
    r.Register<CanvasGroup>("CanvasGroup")
        .NeedsRect()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.Register<RectMask2D>("RectMask2D").NeedsRect();
    RegisterGraphics(r);
    RegisterControls(r);
    RegisterLayout(r);
}

}  // namespace arc
