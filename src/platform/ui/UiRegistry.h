#pragma once
// Registers the UI components for scene files. Safe to call more than once (InstallUi calls it).
//
// Every UI component belongs on a <ui> or <canvas> object. Fields (attribute names); colours are
// "#rrggbb[aa]", points "x y", object references are object names, enums are their numbers:
//
//   Canvas          sortingOrder (int; added to every <canvas> by itself)
//   CanvasGroup     alpha, interactable, blocksRaycasts, ignoreParentGroups
//   RectMask2D      (none)
//   Image           color, raycastTarget, sprite (image resource name),
//                   type (0 Simple, 1 Sliced, 2 Filled), fillCenter,
//                   fillMethod (0 Horizontal, 1 Vertical, 2 Radial360), fillAmount (0..1),
//                   fillOrigin (horizontal 0 left 1 right; vertical 0 bottom 1 top;
//                   radial 0 bottom 1 right 2 top 3 left), fillClockwise, preserveAspect,
//                   pixelsPerUnitMultiplier
//   Text            color, raycastTarget (default false), text, fontSize (canvas units),
//                   alignment (0..8: upper/middle/lower x left/center/right), wrap, bestFit,
//                   minFontSize, lineSpacing, outlineColor, outlineWidth (canvas units; 0 none)
//   Outline         effectColor, effectDistance ("x y" canvas units), useGraphicAlpha
//   Button          interactable, targetGraphic, normalColor, pressedColor, disabledColor,
//                   pressedScale, onClick ("Operation" or "Object.Operation")
//   Slider          the Button's fields but onClick, and minValue, maxValue, value, wholeNumbers,
//                   direction (0 left to right, 1 right to left, 2 bottom to top, 3 top to
//                   bottom), fillRect, handleRect (objects), onValueChanged (an operation)
//   ScrollRect      content, viewport (objects), horizontal, vertical,
//                   movementType (0 Unrestricted, 1 Elastic, 2 Clamped), elasticity, inertia,
//                   decelerationRate, scrollSensitivity, onValueChanged (an operation)
//   VerticalLayoutGroup, HorizontalLayoutGroup
//                   padding ("all" or "left right top bottom"), spacing, childAlignment (0..8),
//                   childControlWidth, childControlHeight, childForceExpandWidth,
//                   childForceExpandHeight, fitContent
//   GridLayoutGroup padding, cellSize ("x y"), spacing ("x y"), startAxis (0 rows first,
//                   1 columns first), childAlignment, constraint (0 Flexible, 1 FixedColumnCount,
//                   2 FixedRowCount), constraintCount, fitContent
//   LayoutElement   ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight,
//                   flexibleWidth, flexibleHeight (below 0: not set)

namespace arc {

void RegisterUiComponents();

}  // namespace arc
