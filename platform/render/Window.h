#pragma once
// Window: the SDL window and its OpenGL 3.3 core context (current on the creating thread while the Window lives).
// Offscreen windows use SDL's offscreen video driver: no display is needed, the framebuffer is still rendered and
// read back (screenshots, tests). Headless runs create no Window and never touch SDL video or GL.
// Main thread only; one Window per process at a time.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Result.h"

union SDL_Event;
struct SDL_Window;

namespace bl {

struct WindowSettings {
  std::string title = "Busline";
  glm::ivec2 size{1280, 720};  // window points
  bool vsync = true;
  bool resizable = true;
  bool fullscreen = false;
  bool offscreen = false;  // SDL's offscreen driver instead of the system's
  bool hidden = false;     // not shown (tests on a display)
};

class Window {
 public:
  // Fails (with SDL's reason) when no video driver or no GL 3.3 context is available.
  static Result<std::unique_ptr<Window>> create(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event to `handle`, in arrival order. The one place the application takes events from SDL.
  void pollEvents(const std::function<void(const SDL_Event&)>& handle);
  // Shows the frame drawn since the last call.
  void swap();

  // Framebuffer pixels (may differ from window points on high-density displays).
  glm::ivec2 drawableSize() const;
  bool isFullscreen() const;
  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!isFullscreen()); }
  // Whether the swap waits for the display (asked for and granted by the driver).
  bool vsyncActive() const { return vsyncActive_; }
  bool isOffscreen() const { return settings_.offscreen; }
  std::uint32_t id() const;
  SDL_Window* sdlWindow() const { return window_; }

 private:
  explicit Window(const WindowSettings& settings) : settings_(settings) {}

  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool vsyncActive_ = false;
};

}  // namespace bl
