/*
 * Runs the game in a window: it feeds SDL events to the pointer and text handling, advances the
 * world, draws the scene with the interface over it, and presents the result. Frame drives one
 * pass; the world calls back into Render through the renderer set in the constructor, so drawing
 * happens inside world_.Frame. Render leaves its timings in current_ and its choice of framebuffer
 * in drewToTarget_, which Frame and Capture read afterwards. The world is held by reference and
 * must outlive the window.
 */
#include "platform/render/GameWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Gl.h"
#include "platform/render/PngFiles.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/Textures.h"
#include "platform/render/UiDrawer.h"

namespace engine {
namespace {

// Counter ticks to seconds. The subtraction is unsigned, so `to` must not be earlier than `from`,
// or the result wraps to a huge number.
double Seconds(uint64_t from, uint64_t to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}
uint64_t Now() { return SDL_GetPerformanceCounter(); }

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(World& world, const WindowSettings& settings, std::string& error) {
  std::unique_ptr<Window> window = Window::Open(settings, error);
  if (!window) return nullptr;
  std::unique_ptr<GameWindow> gw(new GameWindow(world, std::move(window), settings.font));
  // The scene drawer reports failure through its error text, not by throwing. Returning here
  // destroys the half-used window, whose destructor also takes its renderer back out of the world.
  if (!gw->scene_->GetError().empty()) {
    error = gw->scene_->GetError();
    return nullptr;
  }
  return gw;
}

GameWindow::GameWindow(World& world, std::unique_ptr<Window> window, const std::string& font)
    : world_(world), window_(std::move(window)), pointer_(world) {
  fixedSurface_ = window_->GetDriver() == "offscreen";
  // Kept so that Render can tell when an offscreen window has been resized away from the surface
  // it was opened with.
  openedSize_ = window_->GetSize();
  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_->GetSdlWindow(), window_->GetGlContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // The cache comes first because both drawers hold a reference to it; all three are made after
  // the window, which brings the GL context.
  textures_ = std::make_unique<TextureCache>();
  scene_ = std::make_unique<SceneDrawer>(world_, *textures_);
  ui_ = std::make_unique<UiDrawer>(*textures_, font);
  world_.SetRenderer([this] { Render(); });
}

GameWindow::~GameWindow() {
  // The callback holds `this`, so it is removed before anything it draws with goes away.
  world_.SetRenderer(nullptr);
  if (targetFbo_) {
    glDeleteFramebuffers(1, &targetFbo_);
    glDeleteRenderbuffers(1, &targetColor_);
    glDeleteRenderbuffers(1, &targetDepth_);
  }
  // Drawers go before the cache they refer to, and the ImGui backends before their context. All of
  // it runs while window_, destroyed after this body, still holds the GL context.
  ui_.reset();
  scene_.reset();
  textures_.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(static_cast<ImGuiContext*>(imgui_));
}

Vec2 GameWindow::PointerPixels(int x, int y) const {
  // Events count in window points; drawing (and layout) in drawable pixels.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_->GetSdlWindow(), &ww, &wh);
  const Vec2 size = window_->GetSize();
  // For example, a window 800 points wide with 1600 drawable pixels gives kx = 2, so x = 100
  // becomes 200. A zero window size falls back to a factor of 1 instead of dividing by zero.
  const float kx = ww > 0 ? size.x / static_cast<float>(ww) : 1, ky = wh > 0 ? size.y / static_cast<float>(wh) : 1;
  return {static_cast<float>(x) * kx, static_cast<float>(y) * ky};
}

void GameWindow::HandleEvent(const SDL_Event& e) {
  const Vec2 size = window_->GetSize();
  switch (e.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A touch also arrives as a finger event; its mouse copy is left out.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        pointer_.PointerDown(size, PointerPixels(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        pointer_.PointerUp(size, PointerPixels(e.button.x, e.button.y));
      }
      break;
    // Finger positions are fractions of the window, so they scale by the drawable size directly:
    // 0.5 of 1920 is 960.
    case SDL_FINGERDOWN: pointer_.PointerDown(size, {e.tfinger.x * size.x, e.tfinger.y * size.y}); break;
    case SDL_FINGERUP: pointer_.PointerUp(size, {e.tfinger.x * size.x, e.tfinger.y * size.y}); break;
    case SDL_TEXTINPUT:
      if (IsTyping()) pointer_.TypeText(e.text.text);
      break;
    case SDL_KEYDOWN:
      // Repeats are ignored so that holding F3 does not flicker the overlay. Backspace below does
      // accept them, so holding it keeps deleting.
      if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) overlay_ = !overlay_;
      if (IsTyping()) {
        if (e.key.keysym.sym == SDLK_BACKSPACE) pointer_.Backspace();
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER || e.key.keysym.sym == SDLK_ESCAPE) {
          pointer_.EndEdit();
        }
      }
      break;
    default: break;
  }
  // Checked after every event, since a press or a key may have begun or ended an edit. SDL is
  // called only when its state differs from ours.
  if (IsTyping() != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (IsTyping()) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
}

void GameWindow::Frame(double realDelta) {
  const uint64_t t0 = Now();
  SDL_Event e;
  while (window_->PollEvent(e)) {
    HandleEvent(e);
    if (hook_) hook_(e);
  }
  if (beforeFrame_) beforeFrame_();
  const uint64_t t1 = Now();
  // Cleared before the world runs because Render fills in scene and ui during that call.
  current_ = FrameTimes{};
  world_.Frame(realDelta);
  const uint64_t t2 = Now();
  // The picture went to our own framebuffer, so it is copied, stretched if need be, to the real
  // surface before afterFrame_ and Present.
  if (drewToTarget_) {
    int surfaceW = 0, surfaceH = 0;
    SDL_GL_GetDrawableSize(window_->GetSdlWindow(), &surfaceW, &surfaceH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, surfaceW, surfaceH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (afterFrame_) afterFrame_();
  window_->Present();
  const uint64_t t3 = Now();
  current_.events = Seconds(t0, t1) * 1000;
  // Drawing is nested in the world's time and is taken out: 12 ms with 5 for scene and 3 for ui
  // leaves 4 for engine.
  current_.engine = std::max(0.0, Seconds(t1, t2) * 1000 - current_.scene - current_.ui);
  current_.present = Seconds(t2, t3) * 1000;
  current_.total = Seconds(t0, t3) * 1000;
  last_ = current_;
  history_[historyAt_++ % history_.size()] = last_.total;
}

void GameWindow::FrameAtRealSpeed() {
  if (framesPaced_ == 0) paceStart_ = Now();
  Frame(World::kHeadlessFrame);
  ++framesPaced_;
  // Measured from the start of the pace, not from the last frame, so rounding in the delays does
  // not add up. With a step of 0.02 s, frame 50 is due at 1.0 s; at 0.97 s the wait is about 30
  // ms.
  const double due = static_cast<double>(framesPaced_) * World::kHeadlessFrame;
  const double behind = Seconds(paceStart_, Now()) - due;
  if (behind > 0.25) {
    // Far behind (a slow machine, a debugger): keep the pace from here rather than rushing.
    paceStart_ = Now();
    framesPaced_ = 0;
  } else if (behind < 0) {
    SDL_Delay(static_cast<Uint32>(-behind * 1000));
  }
}

void GameWindow::RunUntilClosed() {
  uint64_t last = Now();
  // The game's own quit (a menu's Quit button) is read after each frame, never inside one.
  while (!closed_ && !world_.GetServices().GetQuit().IsQuitRequested()) {
    if (fixedStep_) {
      FrameAtRealSpeed();
      last = Now();
      continue;
    }
    // Makes fixed stepping start a fresh pace if it is switched on later.
    framesPaced_ = 0;
    const uint64_t now = Now();
    // A stall (a window drag, a breakpoint) plays as one capped frame, not a burst.
    const double delta = std::clamp(Seconds(last, now), 1.0 / 1000, 0.1);
    last = now;
    Frame(delta);
  }
}

void GameWindow::EnsureTarget(Vec2 size) {
  // At least one pixel each way, as a framebuffer with an empty attachment is incomplete.
  const int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
  if (targetFbo_ && w == targetWidth_ && h == targetHeight_) return;
  if (!targetFbo_) {
    glGenFramebuffers(1, &targetFbo_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
  targetWidth_ = w;
  targetHeight_ = h;
}

void GameWindow::Render() {
  const Vec2 size = window_->GetSize();
  // A window's own surface follows its size, except the offscreen driver's, made once at opening.
  drewToTarget_ = fixedSurface_ && (size.x != openedSize_.x || size.y != openedSize_.y);
  if (drewToTarget_) EnsureTarget(size);
  glBindFramebuffer(GL_FRAMEBUFFER, drewToTarget_ ? targetFbo_ : 0);
  const uint64_t t0 = Now();
  scene_->Draw(size);
  const uint64_t t1 = Now();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Replaces the size in window points that the SDL backend has just set, so it must sit between
  // that call and ImGui::NewFrame. Layout then uses the same pixels as PointerPixels.
  ImGui::GetIO().DisplaySize = ImVec2(size.x, size.y);
  ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  // The background list lies behind ImGui's windows, so the overlay and gui_ appear over the
  // game's interface.
  ui_->Draw(world_, size, pointer_, *ImGui::GetBackgroundDrawList(), world_.GetUnscaledTime());
  if (overlay_) DrawOverlay();
  if (gui_) gui_();
  ImGui::Render();
  glDisable(GL_DEPTH_TEST);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  const uint64_t t2 = Now();
  // CPU time spent issuing calls; the GPU may still be working on them, and waiting for it can
  // show up under present.
  current_.scene = Seconds(t0, t1) * 1000;
  current_.ui = Seconds(t1, t2) * 1000;
}

void GameWindow::DrawOverlay() {
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.75f);
  ImGui::Begin("Frame", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
  // The last finished frame, since current_ is still being filled while this draws.
  const FrameTimes& t = last_;
  double sum = 0;
  int n = 0;
  for (double v : history_) {
    // Zero marks a slot not yet written, so early averages cover only the frames that have run.
    if (v > 0) sum += v, ++n;
  }
  const double avg = n ? sum / n : 0;
  ImGui::Text("frame %.2f ms  (%.0f fps over %d frames)", t.total, avg > 0 ? 1000 / avg : 0.0, n);
  const std::pair<const char*, double> phases[] = {
      {"events", t.events}, {"engine", t.engine}, {"scene", t.scene}, {"ui", t.ui}, {"present", t.present}};
  for (const auto& [name, ms] : phases) {
    ImGui::Text("%-8s %6.2f ms", name, ms);
    ImGui::SameLine(150);
    ImGui::ProgressBar(static_cast<float>(t.total > 0 ? ms / t.total : 0), ImVec2(140, 0), "");
  }
  // history_ must not hold more entries than this array. Reading starts at the next slot to be
  // overwritten, the oldest once the ring is full, so time runs left to right.
  float graph[120];
  for (std::size_t i = 0; i < history_.size(); ++i) {
    graph[i] = static_cast<float>(history_[(historyAt_ + i) % history_.size()]);
  }
  ImGui::PlotLines("##times", graph, 120, 0, "last 120 frames", 0, 50, ImVec2(290, 50));
  ImGui::Text("shapes %d   frame %llu   scene \"%s\"", scene_->GetShapesDrawn(),
              static_cast<unsigned long long>(world_.GetFrameCount()), world_.GetSceneName().c_str());
  ImGui::End();
}

std::vector<unsigned char> GameWindow::Capture(int& width, int& height) {
  // Draws afresh, because the back buffer's contents are undefined after a present. The gui_
  // callback therefore runs once more for each capture.
  Render();
  const Vec2 size = window_->GetSize();
  width = static_cast<int>(size.x);
  height = static_cast<int>(size.y);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drewToTarget_ ? targetFbo_ : 0);
  // The read buffer belongs to the bound framebuffer, so it is chosen after the bind.
  glReadBuffer(drewToTarget_ ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL counts rows from the bottom.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // With 5 rows, 0 swaps with 4 and 1 with 3; the middle row stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  }
  return pixels;
}

std::string GameWindow::Screenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<unsigned char> pixels = Capture(w, h);
  // Opaque: the back buffer's alpha is whatever blending left there.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, w, h, pixels);
}

}  // namespace engine
