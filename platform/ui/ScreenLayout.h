#pragma once
// Where each widget lands on the window: the canvas's reference layout scaled to the window, and
// the widget under a screen point. No drawing here, so input and tests use the same answers as
// the renderer.

#include <vector>

#include "platform/core/Math.h"

namespace engine {

class World;
class GameObject;
class Canvas;

/// A rectangle in window pixels, y down from the top-left (as SDL and pointers count).
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// How many window pixels one reference pixel of `canvas` covers: the reference rectangle fits
/// the window whole (the smaller of the two ratios) from 4:3 to any width, so nothing laid out
/// inside it falls off; in a window narrower than 4:3 (portrait) it is never below three quarters
/// of the shorter side over the reference's shorter side, so texts stay readable.
float CanvasScale(const Canvas& canvas, Vec2 windowSize);

/// One widget object in draw order: its canvas, its rectangle, and its depth below the canvas.
struct PlacedWidget {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  ScreenRect rect;
  float scale = 1;  // window pixels per reference pixel
};

/// Every active object under an active canvas, in the order they draw (canvases by sort order,
/// then creation; parents before children; later siblings over earlier ones). An object without a
/// RectTransform takes its parent's rectangle. With `hiddenToo`, inactive objects and canvases
/// are laid out as well, where they would be once shown (for checks of the content).
std::vector<PlacedWidget> LayOutScreen(const World& world, Vec2 windowSize, bool hiddenToo = false);

/// The top object under `point` that catches a pointer (an enabled Image, Button, InputField,
/// Joystick or HoldButton on it), or nullptr. Text does not catch: a label lets a click through to
/// its button.
GameObject* WidgetAt(const World& world, Vec2 windowSize, Vec2 point);

/// Where `object` is on screen; false when it is not laid out (inactive, or under no canvas).
bool FindScreenRect(const World& world, Vec2 windowSize, const GameObject& object, ScreenRect& out);

}  // namespace engine
