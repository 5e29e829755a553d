#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context. Opening fails with one line
// that says why (no display, no GL 3.3), and the caller goes on headless.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  /// Never shown on screen (tests and offscreen runs draw all the same).
  bool hidden = false;
  std::string title = "Formshift";
  /// The texts' font (DejaVu Sans from fonts-dejavu-core by default).
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

class Window {
 public:
  /// The window, or null with `error` set to one line a player understands.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drawable size in pixels.
  Vec2 GetSize() const;
  /// Changes the window's size; the drawable follows at once.
  void SetSize(int width, int height);
  /// Fills the screen the window is on (at the desktop's own mode), or goes back to a window.
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  /// The next waiting event, false when none is left.
  bool PollEvent(SDL_Event& event);
  /// Shows the frame drawn since the last call.
  void Present();

  SDL_Window* GetSdlWindow() const { return window_; }
  void* GetGlContext() const { return context_; }
  /// The SDL video driver in use ("x11", "offscreen", ...).
  std::string GetDriver() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

/// Whether a display looks reachable without trying to open one: a video driver named in
/// SDL_VIDEODRIVER, or DISPLAY / WAYLAND_DISPLAY set.
bool DisplayAvailable();

}  // namespace engine
