/*
 * Opens an SDL window with an OpenGL context and tears both down again. The Window object is made
 * as soon as SDL video has started, so a later failure in create destroys it, and the destructor
 * releases whatever exists by then. The methods after that are thin calls into SDL.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace bl {

Result<std::unique_ptr<Window>> Window::create(const WindowSettings& settings) {
  // The hint must be set before SDL_InitSubSystem, which is where SDL chooses its video driver.
  if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    // No Window exists yet whose destructor would reset the hint, so it is reset here, after the
    // error text has been copied.
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    return fail("no video driver could be started: " + why);
  }
  std::unique_ptr<Window> window(new Window(settings));
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth: at full resolution without anti-aliasing the renderer draws the world straight into the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.size.x, settings.size.y, flags);
  if (window->window_ == nullptr) return fail(std::string("the window could not be opened: ") + SDL_GetError());
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (window->context_ == nullptr) {
    return fail(std::string("no OpenGL 3.3 core context could be made: ") + SDL_GetError());
  }
  // epoxy reports major * 10 + minor, so 3.3 is 33. It needs a current context, which
  // SDL_GL_CreateContext has just provided.
  if (epoxy_gl_version() < 33) return fail("the OpenGL driver offers less than version 3.3");
  // Late swaps tear rather than stall a frame, where the driver can.
  if (settings.vsync) {
    // Interval -1 asks for adaptive vsync; a driver that refuses it gets the ordinary interval 1.
    // If both are refused, vsyncActive_ is false.
    window->vsyncActive_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  log::info("window: {} on {} ({}, {}), vsync {}", SDL_GetCurrentVideoDriver(),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)), settings.offscreen ? "offscreen" : "on screen",
            window->vsyncActive_ ? "on" : "off");
  return window;
}

Window::~Window() {
  // The context goes before its window, and the window before the video subsystem. Either pointer
  // is null when create failed early.
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (settings_.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& handle) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  // Each side is at least 1, so 0 x 720 becomes 1 x 720 and callers can divide by either.
  return glm::max(size, glm::ivec2(1));
}

bool Window::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warn("fullscreen could not be {}: {}", fullscreen ? "entered" : "left", SDL_GetError());
  }
}

std::uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace bl
