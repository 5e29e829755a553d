#pragma once
// Where a widget sits on screen. A canvas lays its widgets out on a reference resolution; each
// widget's rectangle is anchored to its parent's (the canvas at the root), so a layout scales
// with the window. Pixels below are reference pixels, y up from the parent's bottom-left, as
// anchors of 0..1 read.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

/// The root of a screen layout. Widgets without a canvas above them are not drawn.
class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";
  Vec2 referenceResolution{1280, 720};
  /// Higher canvases draw over lower ones (a panel canvas over the HUD).
  int sortOrder = 0;

  static void Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution).Field("sortOrder", &Canvas::sortOrder);
  }
};

/// A widget's rectangle: anchors give corners as fractions of the parent's rectangle; when both
/// anchors are equal the widget has a fixed `size`, otherwise `size` is added to the stretched
/// span. `position` moves the pivot from the anchors' point. Children draw after their parent,
/// later siblings over earlier ones.
class RectTransform : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};

  static void Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("position", &RectTransform::position)
        .Field("size", &RectTransform::size);
  }
};

}  // namespace engine
