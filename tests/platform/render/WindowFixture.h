#pragma once
// A window on SDL's offscreen driver (no display needed) over a world built in code, with a
// camera, the scene's light, and helpers to read the pixels a player would see.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Visuals.h"
#include "platform/render/GameWindow.h"
#include "platform/ui/ScreenLayout.h"
#include "tests/platform/ui/UiFixture.h"

namespace engine::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool Near(Rgb o, int tolerance = 12) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
  int Sum() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb ToRgb(Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

class WindowTest : public ::testing::Test, public UiWorld {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.vsync = false;
    Configure(settings);
    std::string error;
    window = GameWindow::Open(world, settings, error);
    ASSERT_TRUE(window) << error;
    lighting = &world.CreateObject("Light").AddComponent<SceneLighting>();
    lighting->skyColor = {0.8f, 0.5f, 0.2f};  // apart from every widget colour the tests use
    lighting->fogStart = 1000;
    lighting->fogEnd = 2000;
    GameObject& cam = world.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 1, -6});
    camera = &cam.AddComponent<Camera>();
  }
  void TearDown() override { window.reset(); }
  virtual void Configure(WindowSettings&) {}

  /// A shape on an object of its own.
  Shape& AddShape(const std::string& name, ShapeKind kind, Vec3 position, Vec3 size, Color color) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    Shape& s = o.AddComponent<Shape>();
    s.kind = kind;
    s.size = size;
    s.color = color;
    return s;
  }

  /// Plays a frame and reads what it shows.
  void Show() {
    window->Frame(1.0 / 60);
    pixels = window->Capture(width, height);
  }
  Rgb At(int x, int y) const {
    const unsigned char* p = &pixels.at((static_cast<std::size_t>(y) * width + x) * 4);
    return {p[0], p[1], p[2]};
  }
  Rgb At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
  /// Pixels of the rectangle (window pixels) that match `want`.
  int CountNear(const ScreenRect& r, Rgb want, int tolerance = 12) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) n += At(x, y).Near(want, tolerance);
    }
    return n;
  }
  ScreenRect RectOf(const GameObject& o) const {
    ScreenRect r;
    EXPECT_TRUE(FindScreenRect(world, window->GetSize(), o, r)) << o.GetPath();
    return r;
  }

  /// A mouse button event as SDL delivers it, picked up by the next frame.
  static void PushMouse(bool down, Vec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<GameWindow> window;
  SceneLighting* lighting = nullptr;
  Camera* camera = nullptr;
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
};

}  // namespace engine::testing
