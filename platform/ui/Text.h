#pragma once
// Text: UTF-8 text drawn in DejaVu Sans inside its rectangle. The size is in UI units (an em of fontSize units);
// the glyphs are baked at the canvas's pixel size, so text stays sharp on any screen. Lines wrap at the rectangle's
// width unless wrapping is off, and the block sits in the rectangle as its alignment says; text taller than the
// rectangle overflows it.
//
// The layout is rebuilt only when the text, the font settings, the rectangle's size or the canvas's scale change,
// so a label whose text is set to the same value every frame costs nothing. Texts are not raycast targets by
// default, so a label never hides the button under it.

#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace bl {

class Text : public Graphic {
 public:
  Text() { setRaycastTarget(false); }

  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  FontStyle fontStyle() const { return style_; }
  void setFontStyle(FontStyle style);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor alignment);
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);

  // The layout for the current canvas and rectangle, in pixels (TextLayout.h); empty when there is no UiSystem or
  // no font.
  const TextLayout& layout() const;
  std::size_t lineCount() const { return layout().lines().size(); }

  void draw(ui_detail::DrawContext& context) const override;

 private:
  const TextLayout& ensureLayout(FontLibrary& fonts, float canvasScale, glm::vec2 rectSize) const;

  std::string text_;
  int fontSize_ = 24;
  FontStyle style_ = FontStyle::Regular;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;

  mutable TextLayout layout_;
  mutable const FontAtlas* layoutAtlas_ = nullptr;
  mutable glm::vec2 layoutBox_{-1.0f};
  mutable bool layoutDirty_ = true;
};

}  // namespace bl
