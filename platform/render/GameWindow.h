#pragma once
// The game in a window: each frame polls the window's events, runs the world's frame (which
// draws the scene and the widgets at its drawing phase) and shows it. Mouse and touch presses
// reach the widgets here; every event then goes to the input hook, so keys and pads can be
// mapped by whoever fills it.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/Window.h"
#include "platform/ui/UiPointer.h"

union SDL_Event;

namespace engine {

class World;
class TextureCache;
class SceneDrawer;
class UiDrawer;

/// Where a frame's time went, in milliseconds.
struct FrameTimes {
  double events = 0;   // polling and handing out events
  double engine = 0;   // the world's frame without its drawing phase
  double scene = 0;    // shapes, shadows, minimap
  double ui = 0;       // widgets and overlays
  double present = 0;  // handing the frame to the display (the GPU or llvmpipe finishing it)
  double total = 0;
};

class GameWindow {
 public:
  /// Every SDL event, after the window and the widgets have seen it.
  using EventHook = std::function<void(const SDL_Event&)>;

  /// Opens the window and attaches itself as the world's renderer; null with `error` set (one
  /// line) when there is no display or no GL 3.3. `world` must outlive the window.
  static std::unique_ptr<GameWindow> Open(World& world, const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  void SetEventHook(EventHook hook) { hook_ = std::move(hook); }
  /// Runs once a frame after the events and before the world's frame (held keys, a recorder).
  void SetBeforeFrameHook(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
  /// Runs once a frame just after the world's frame (a recorder counting it, the sound).
  void SetAfterFrameHook(std::function<void()> hook) { afterFrame_ = std::move(hook); }
  /// Drawn inside each frame's ImGui pass, over the widgets (the help panel).
  void SetGuiHook(std::function<void()> gui) { gui_ = std::move(gui); }
  /// While set, RunUntilClosed plays every frame one headless step long, paced to real time,
  /// so that a recording replays headless frame for frame.
  void SetFixedStep(bool fixed) { fixedStep_ = fixed; }

  /// One frame of `realDelta` seconds: events, the world's frame (drawn), then shown.
  void Frame(double realDelta);
  /// One frame of the headless step, then waits out the rest of it: a script at real speed.
  void FrameAtRealSpeed();
  /// Frames at the pace of the clock until the window is closed or the game asks to quit.
  void RunUntilClosed();
  bool IsClosed() const { return closed_; }
  void RequestClose() { closed_ = true; }

  /// Draws the current state again and writes it as a PNG; empty on success, else why not.
  std::string Screenshot(const std::string& path);
  /// Draws the current state again and reads it back (RGBA, rows from the top).
  std::vector<unsigned char> Capture(int& width, int& height);

  Window& GetWindow() { return *window_; }
  Vec2 GetSize() const { return window_->GetSize(); }
  UiPointer& GetPointer() { return pointer_; }
  SceneDrawer& GetSceneDrawer() { return *scene_; }
  /// True while an input field takes the keyboard: keys type, they do not play.
  bool IsTyping() const { return pointer_.GetFocused() != nullptr; }

  void SetOverlay(bool on) { overlay_ = on; }
  bool IsOverlayShown() const { return overlay_; }
  const FrameTimes& GetLastTimes() const { return last_; }

 private:
  GameWindow(World& world, std::unique_ptr<Window> window, const std::string& font);
  void HandleEvent(const SDL_Event& e);
  Vec2 PointerPixels(int x, int y) const;
  void Render();  // the world's drawing phase, into target_
  void EnsureTarget(Vec2 size);
  void DrawOverlay();

  World& world_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<SceneDrawer> scene_;
  std::unique_ptr<UiDrawer> ui_;
  UiPointer pointer_;
  EventHook hook_;
  std::function<void()> beforeFrame_, afterFrame_, gui_;
  bool fixedStep_ = false;
  void* imgui_ = nullptr;  // the ImGui context
  bool closed_ = false;
  bool overlay_ = false;
  FrameTimes current_, last_;
  std::array<double, 120> history_{};  // totals of the last frames, for the overlay's graph
  std::size_t historyAt_ = 0;
  // An offscreen window keeps the surface it opened with: once resized, frames are drawn into a
  // target of the new size and copied over when shown (a copy that costs llvmpipe several ms, so
  // only then). Screenshots read whichever was drawn.
  bool fixedSurface_ = false;
  Vec2 openedSize_;
  bool drewToTarget_ = false;
  unsigned targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  uint64_t paceStart_ = 0;
  uint64_t framesPaced_ = 0;
};

}  // namespace engine
