#pragma once
// Draws the screen's widgets with Dear ImGui's draw lists, laid out by ScreenLayout: images
// (tinted, filled, from sprites), texts in DejaVu Sans, buttons shown pressed or disabled, input
// fields with their caret, joysticks and held buttons.

#include <string>

#include "platform/core/Math.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class World;
class TextureCache;
class UiPointer;

class UiDrawer {
 public:
  /// Needs an ImGui context; adds the font to its atlas (before the atlas is built). A missing
  /// font is logged once and ImGui's own is drawn instead.
  UiDrawer(TextureCache& textures, const std::string& fontPath);

  /// Draws every widget of the world into `list`, for a window of `size` pixels.
  void Draw(const World& world, Vec2 size, const UiPointer& pointer, ImDrawList& list, double time);

 private:
  TextureCache& textures_;
  ImFont* font_ = nullptr;
};

}  // namespace engine
