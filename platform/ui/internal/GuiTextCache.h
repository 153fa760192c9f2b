/*
 * Finds a text by a linear search over a small fixed table and builds its layout only on a miss,
 * over the entry that went unused the longest. The returned reference points into the table, so a
 * later call may overwrite it, even in the same frame once more than kEntries different texts are
 * drawn.
 */
#pragma once
// Layouts of the texts immediate drawers drew recently, so that a text drawn every frame is laid out once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Gui.h"
#include "platform/ui/TextLayout.h"

namespace bl::ui_detail {

class GuiTextCache {
 public:
  static constexpr std::size_t kEntries = 16;

  const TextLayout& layout(const FontAtlas& atlas, std::string_view text, glm::vec2 box, const GuiTextStyle& style,
                           std::uint64_t frame) {
    Entry* oldest = &entries_[0];
    for (Entry& e : entries_) {
      // Everything that build takes is part of the match; fonts are compared by address.
      if (e.used && e.atlas == &atlas && e.box == box && e.alignment == style.alignment && e.wrap == style.wrap &&
          e.text == text) {
        e.lastFrame = frame;
        return e.layout;
      }
      // A free entry wins over a used one; among used entries with the same lastFrame the first
      // stays.
      if (!e.used || e.lastFrame < oldest->lastFrame) oldest = &e;
    }
    Entry& e = *oldest;
    e.used = true;
    e.atlas = &atlas;
    e.box = box;
    e.alignment = style.alignment;
    e.wrap = style.wrap;
    e.text.assign(text);
    e.lastFrame = frame;
    e.layout.build(atlas, text, {.boxSize = box, .wrap = style.wrap, .alignment = style.alignment});
    return e.layout;
  }

 private:
  struct Entry {
    bool used = false;
    const FontAtlas* atlas = nullptr;
    glm::vec2 box{0.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    std::string text;
    std::uint64_t lastFrame = 0;
    TextLayout layout;
  };
  std::array<Entry, kEntries> entries_;
};

}  // namespace bl::ui_detail
