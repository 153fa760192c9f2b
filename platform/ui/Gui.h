#pragma once
// Gui: immediate drawing over everything else the UI draws (a loading bar, the splash card). A GuiDrawer registered
// with the UiSystem gets onGui once per drawn frame and issues draw calls; nothing is kept between frames.
//
// Space: screen pixels, origin top-left, +Y down. A group moves the origin to its rectangle's top-left and clips to
// it until the matching endGroup; groups nest (offsets add up, clips intersect). Headless runs draw nothing and do
// not call onGui. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"

namespace bl {

namespace ui_detail {
class OverlayBuilder;
class TextureCache;
class GuiTextCache;
}  // namespace ui_detail

struct GuiTextStyle {
  int pixelSize = 24;
  FontStyle style = FontStyle::Regular;
  glm::vec4 colour{1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
};

class Gui {
 public:
  static constexpr int kMaxGroupDepth = 16;

  glm::vec2 screenSize() const { return screen_; }

  // The sprite stretched over rect, multiplied by colour.
  void drawTexture(const Rect& rect, const std::shared_ptr<const Sprite>& sprite,
                   const glm::vec4& colour = glm::vec4(1.0f));
  void drawRect(const Rect& rect, const glm::vec4& colour);
  // Text laid out in rect; the layout of a text drawn again with the same settings is reused.
  void drawText(const Rect& rect, std::string_view text, const GuiTextStyle& style);

  void beginGroup(const Rect& rect);
  void endGroup();
  int groupDepth() const { return depth_; }

 private:
  friend class UiSystem;
  Gui(ui_detail::OverlayBuilder& out, ui_detail::TextureCache& textures, FontLibrary& fonts,
      ui_detail::GuiTextCache& texts, glm::vec2 screen, std::uint64_t frame);
  // Screen (+Y up) corners of a rectangle given in the current group.
  std::array<glm::vec2, 4> corners(const Rect& rect) const;
  void applyClip();

  struct Group {
    glm::vec2 origin;  // top-left, absolute
    Rect clip;         // absolute, +Y down
  };

  ui_detail::OverlayBuilder& out_;
  ui_detail::TextureCache& textures_;
  FontLibrary& fonts_;
  ui_detail::GuiTextCache& texts_;
  glm::vec2 screen_;
  std::uint64_t frame_;
  std::array<Group, kMaxGroupDepth + 1> groups_{};
  int depth_ = 0;
};

// Something that draws with Gui each frame. Register it with UiSystem::addGuiDrawer; a drawer that is a component
// is skipped while it is not active and enabled.
class GuiDrawer {
 public:
  virtual void onGui(Gui& gui) = 0;

 protected:
  ~GuiDrawer() = default;
};

}  // namespace bl
