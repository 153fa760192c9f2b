#pragma once
// UiSystem: the event system and the drawing of every canvas. An EngineSystem and a service: the application adds
// it after the InputSystem (whose pointers it reads in onFrameBegin) and before the renderer (whose overlay it fills
// in onFrameRender), and provides it (`services().get<UiSystem>()`).
//
// Frame:
//   onFrameBegin   the input system's pointer changes of this frame, then the virtual pointer's, are dispatched as
//                  pointer events (PointerEvents.h) to the widgets under them, topmost first
//   onFrameRender  with an OverlayTarget service (a window): canvases in sort order, each in hierarchy order, then
//                  the immediate drawers (Gui.h) are appended to the overlay. Headless: nothing is drawn, and layout
//                  and hit-testing use settings.headlessScreenSize.
// Screen space for layout, hit-testing and pointer positions: framebuffer pixels, origin bottom-left, +Y up.
//
// Textures: sprites and glyph atlases are uploaded to the OverlayTarget on first use. The UiSystem never frees them
// on destruction (the renderer owns them and may be gone); construct the renderer's service before, destroy it after.
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Signal.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gui.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiTheme.h"

namespace bl {

class Button;
class Canvas;
class OverlayTarget;

namespace ui_detail {
class TextureCache;
class GuiTextCache;
}  // namespace ui_detail

struct UiSettings {
  // The screen when there is no renderer (headless runs, tests, the autopilot).
  glm::ivec2 headlessScreenSize{1280, 720};
  // How far a pressed pointer moves before it drags, in screen pixels.
  float dragThresholdPixels = 10.0f;
  FontFiles fonts{};
};

class UiSystem : public EngineSystem, public Object {
 public:
  explicit UiSystem(Engine& engine, UiSettings settings = {});
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  const UiSettings& settings() const { return settings_; }
  // The OverlayTarget's framebuffer, or the headless setting without one.
  glm::vec2 screenSize() const;
  FontLibrary& fonts() { return *fonts_; }
  SpriteLibrary& sprites() { return sprites_; }
  // The look the widget kit builds in (UiFactory.h); widgets already built keep theirs.
  const UiTheme& theme() const { return theme_; }
  void setTheme(UiTheme theme) { theme_ = std::move(theme); }

  void onFrameBegin(Engine& engine) override;
  void onFrameRender(Engine& engine) override;

  // The topmost raycast target under a screen point, or null.
  GameObject* raycast(glm::vec2 screenPoint) const;
  // The object a click at a screen point would reach (the nearest click handler above the hit), or null.
  GameObject* clickTargetAt(glm::vec2 screenPoint) const;

  // A pointer change of the virtual pointer (VirtualPointer.h), dispatched at the next onFrameBegin after the
  // input system's pointers. Pointer ids must not clash with the mouse (-1) or fingers (0..9).
  void injectPointer(int pointerId, PointerPhase phase, glm::vec2 screenPoint);
  bool isPointerDown(int pointerId) const;

  // Sees each click of a pointer on a button that takes it, before its handlers run (a replay's recording); empty:
  // none. The observer must not destroy the button.
  void setClickObserver(std::function<void(Button&)> observer) { clickObserver_ = std::move(observer); }
  void notifyClick(Button& button) const {
    if (clickObserver_) clickObserver_(button);
  }

  // Keeps a drawer registered while it lives; drawers draw in ascending order (ties: in the order added). A drawer
  // may add or remove drawers while drawing: one added draws from the next frame, one removed draws no more.
  using GuiConnection = Connection;
  GuiConnection addGuiDrawer(GuiDrawer& drawer, int order = 0);

  // Canvases register themselves while enabled.
  void registerCanvas(Canvas& canvas);
  void unregisterCanvas(Canvas& canvas);

 private:
  struct PointerState {
    int id = 0;
    bool down = false;
    PointerEventData data;
    double lastClickSeconds = -1.0;
    Handle<GameObject> lastClickTarget;
  };
  struct Injected {
    int id;
    PointerPhase phase;
    glm::vec2 position;
  };
  struct DrawerList;

  void sortCanvases();
  PointerState& pointer(int id);
  void dispatch(int id, PointerPhase phase, glm::vec2 position);
  void release(PointerState& state, glm::vec2 position, bool click);
  void drawGui(OverlayTarget& target);

  Engine& engine_;
  UiSettings settings_;
  std::unique_ptr<FontLibrary> fonts_;
  SpriteLibrary sprites_;
  UiTheme theme_;
  std::unique_ptr<ui_detail::TextureCache> textures_;
  std::unique_ptr<ui_detail::GuiTextCache> guiTexts_;
  std::vector<Handle<Canvas>> canvases_;
  std::vector<PointerState> pointers_;
  std::function<void(Button&)> clickObserver_;
  std::vector<Injected> injected_;
  std::shared_ptr<DrawerList> drawers_;
  std::uint64_t renderedFrames_ = 0;
  bool warnedUnclosedGroup_ = false;
};

}  // namespace bl
