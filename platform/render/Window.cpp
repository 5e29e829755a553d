/*
 * Wraps one SDL window and its OpenGL context, from opening to teardown. Open creates the parts in
 * the order SDL needs and hands back a Window only when all of them worked; the destructor undoes
 * whatever was reached. The other methods pass straight through to SDL on that window.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/Gl.h"

namespace engine {

bool DisplayAvailable() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    if (v && *v) return true;
  }
  return false;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  // From here on a failed step just returns: the destructor frees what exists so far and balances
  // SDL_InitSubSystem.
  std::unique_ptr<Window> w(new Window);
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
  if (!w->window_) {
    error = std::string("no window could be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  int major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Version as one number: 3.2 gives 32 and is refused, 4.6 gives 46 and passes.
  if (major * 10 + minor < 33) {
    error = "OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " only; the game needs 3.3";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::GetSize() const {
  int w = 0, h = 0;
  // Drawable pixels, which can exceed the window's own size on a high-DPI screen.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Window::PollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

void Window::Present() { SDL_GL_SwapWindow(window_); }

std::string Window::GetDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  // SDL gives null while no video driver is initialised.
  return d ? d : "";
}

}  // namespace engine
