/*
 * Paints the menu's pictures in software on an RGBA canvas held as floats and turns each into an
 * 8-bit sprite. A MenuArt method builds a key from the figures the picture depends on and passes
 * it to the sprite library with a painter; the painter lays shapes, icon stamps and text from back
 * to front. All painting ends in one blend step that drops pixels outside the canvas, so shapes
 * may hang over its edges. The key is the only thing that tells two pictures apart, so a new
 * parameter must go into it too.
 */
#include "content/menu/MenuArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/ui/GameIcons.h"
#include "platform/ui/Font.h"

namespace bl::content::menu {

namespace {

// An RGBA picture painted with straight-alpha "over" blending; +Y down, pixels.
class Canvas {
 public:
  // Zero in all four channels means transparent: whatever no shape touches stays see-through in
  // the finished sprite.
  Canvas(int width, int height)
      : width_(width), height_(height), rgba_(static_cast<std::size_t>(width * height), glm::vec4(0)) {}

  // Lays one colour over a pixel. Callers need no clipping of their own, as coordinates outside
  // the canvas are ignored here.
  void blend(int x, int y, const glm::vec4& colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || colour.a <= 0.0f) return;
    glm::vec4& d = rgba_[static_cast<std::size_t>(y * width_ + x)];
    // Combined alpha: the new colour covers its share and the old one shows through the rest.
    // Half-opaque white over opaque black gives 0.5 + 1 * 0.5 = 1.
    const float a = colour.a + d.a * (1.0f - colour.a);
    if (a <= 0.0f) return;
    // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha. Without
    // the division, a 0.35 tint on an empty pixel would be stored at 0.35 of its brightness.
    const glm::vec3 rgb = (glm::vec3(colour) * colour.a + glm::vec3(d) * d.a * (1.0f - colour.a)) / a;
    d = glm::vec4(rgb, a);
  }

  // A rounded rectangle with a pixel of smoothing at its edge.
  void roundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& colour) {
    // The scan goes a pixel beyond the rectangle because the smoothing reaches half a pixel
    // outside the edge.
    for (int y = static_cast<int>(min.y) - 1; y <= static_cast<int>(max.y) + 1; ++y) {
      for (int x = static_cast<int>(min.x) - 1; x <= static_cast<int>(max.x) + 1; ++x) {
        const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        const glm::vec2 centre = (min + max) * 0.5f;
        // Symmetry folds the four corners into one: q is the offset from the rectangle shrunk by
        // the radius, positive only beyond it.
        const glm::vec2 q = glm::abs(p - centre) - ((max - min) * 0.5f - glm::vec2(radius));
        // Signed distance to the outline, negative inside. The length term rounds the corners; the
        // min term counts only where both parts of q are negative, deep inside.
        const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        // Distance becomes coverage: full from half a pixel inside, 0.5 on the outline, none from
        // half a pixel outside.
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover > 0.0f) blend(x, y, {glm::vec3(colour), colour.a * cover});
      }
    }
  }
  void circle(glm::vec2 centre, float radius, const glm::vec4& colour) {
    // With the radius equal to half the side, the shrunk rectangle is a single point, so the
    // distance is that of a plain circle.
    roundedRect(centre - glm::vec2(radius), centre + glm::vec2(radius), radius, colour);
  }
  // A sprite's coverage (its alpha) stretched over a rectangle, tinted.
  void stamp(const Sprite& sprite, glm::vec2 min, glm::vec2 size, const glm::vec4& colour) {
    for (int y = 0; y < static_cast<int>(size.y); ++y) {
      for (int x = 0; x < static_cast<int>(size.x); ++x) {
        // Nearest-pixel sampling at pixel centres. For a 128 px sprite drawn 80 wide, x = 0 reads
        // column 0 (0.5 / 80 * 128 = 0.8) and x = 79 reads column 127; the min keeps rounding from
        // stepping past the last column.
        const int sx = std::min(sprite.width() - 1, static_cast<int>((static_cast<float>(x) + 0.5f) / size.x *
                                                                     static_cast<float>(sprite.width())));
        const int sy = std::min(sprite.height() - 1, static_cast<int>((static_cast<float>(y) + 0.5f) / size.y *
                                                                      static_cast<float>(sprite.height())));
        // Only the fourth byte of each RGBA pixel is read, so the sprite's own colours are lost
        // and the tint replaces them.
        const float alpha = sprite.pixels()[static_cast<std::size_t>((sy * sprite.width() + sx) * 4 + 3)] / 255.0f;
        blend(static_cast<int>(min.x) + x, static_cast<int>(min.y) + y, {glm::vec3(colour), colour.a * alpha});
      }
    }
  }
  // Text on a baseline, left-aligned at x; returns the advance.
  float text(const FontAtlas& atlas, std::string_view text, glm::vec2 pen, const glm::vec4& colour) {
    const float start = pen.x;
    for (const char c : text) {
      // The cast keeps bytes above 127 from turning into negative glyph codes where char is
      // signed.
      const Glyph& glyph = atlas.glyph(static_cast<unsigned char>(c));
      const glm::vec2 gmin = pen + glyph.offsetMin;
      const glm::vec2 gmax = pen + glyph.offsetMax;
      // A glyph without area, such as a space, runs neither loop, so the divisions by its width
      // and height below never meet zero.
      for (int y = static_cast<int>(gmin.y); y < static_cast<int>(gmax.y); ++y) {
        for (int x = static_cast<int>(gmin.x); x < static_cast<int>(gmax.x); ++x) {
          const float u = glyph.uvMin.x +
                          (glyph.uvMax.x - glyph.uvMin.x) * (static_cast<float>(x) - gmin.x + 0.5f) / (gmax.x - gmin.x);
          const float v = glyph.uvMin.y +
                          (glyph.uvMax.y - glyph.uvMin.y) * (static_cast<float>(y) - gmin.y + 0.5f) / (gmax.y - gmin.y);
          // The clamp holds samples on the atlas when a glyph's edge rounds just past it.
          const int ax = std::clamp(static_cast<int>(u * static_cast<float>(atlas.width())), 0, atlas.width() - 1);
          const int ay = std::clamp(static_cast<int>(v * static_cast<float>(atlas.height())), 0, atlas.height() - 1);
          // The atlas holds one coverage byte per pixel, unlike sprites with their four.
          const float cover = atlas.pixels()[static_cast<std::size_t>(ay * atlas.width() + ax)] / 255.0f;
          blend(x, y, {glm::vec3(colour), colour.a * cover});
        }
      }
      pen.x += glyph.advance;
    }
    return pen.x - start;
  }
  // Sums the same advances that text() moves the pen by, so a line centred with this width comes
  // out centred when drawn.
  float measure(const FontAtlas& atlas, std::string_view text) const {
    float width = 0.0f;
    for (const char c : text) width += atlas.glyph(static_cast<unsigned char>(c)).advance;
    return width;
  }

  std::shared_ptr<const Sprite> sprite() const {
    std::vector<std::uint8_t> bytes(rgba_.size() * 4);
    for (std::size_t i = 0; i < rgba_.size(); ++i) {
      for (int c = 0; c < 4; ++c) {
        // Rounds to the nearest step (0.5 becomes 128) and clamps first, as a value above 1 would
        // wrap round in a byte.
        bytes[i * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(rgba_[i][c], 0.0f, 1.0f) * 255.0f));
      }
    }
    return std::make_shared<Sprite>(width_, height_, std::move(bytes));
  }

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
  // Row by row from the top: pixel (x, y) is at y * width_ + x.
  std::vector<glm::vec4> rgba_;
};

// A cache key: the picture's kind and every figure it is painted from.
std::string keyOf(std::string_view kind, std::initializer_list<float> figures, std::string_view text = {}) {
  // A 180 x 240 lock gets "menu/lock 180.000000 240.000000". Figures have six decimals, so colours
  // closer than that share a picture.
  std::string key = "menu/";
  key += kind;
  for (const float figure : figures) key += ' ' + std::to_string(figure);
  if (!text.empty()) {
    key += '|';
    key += text;
  }
  return key;
}

constexpr glm::vec4 kYellow{0.97f, 0.76f, 0.18f, 1.0f};
constexpr glm::vec4 kInk{0.11f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{0.98f, 0.78f, 0.22f, 1.0f};
constexpr glm::vec4 kGoldDark{0.78f, 0.55f, 0.10f, 1.0f};

}  // namespace

std::shared_ptr<const Sprite> MenuArt::arrowButton(bool left) {
  return sprites_->drawn(keyOf(left ? "arrow-left" : "arrow-right", {}), [this, left] {
    Canvas c(128, 128);
    // The shadow is the same disc 4 px lower; the yellow one hides all but a crescent at the
    // bottom.
    c.circle({64, 68}, 60, {0.0f, 0.0f, 0.0f, 0.35f});
    c.circle({64, 64}, 60, kYellow);
    c.stamp(*gameIcon(*sprites_, left ? Icon::ArrowLeft : Icon::ArrowRight), {24, 24}, {80, 80}, kInk);
    return c.sprite();
  });
}

std::shared_ptr<const Sprite> MenuArt::lockBadge(glm::ivec2 size) {
  return sprites_->drawn(keyOf("lock", {static_cast<float>(size.x), static_cast<float>(size.y)}), [this, size] {
    Canvas c(size.x, size.y);
    c.roundedRect({0, 0}, glm::vec2(size), 14, {0.04f, 0.05f, 0.09f, 0.62f});
    // The icon scales with the shorter side: 180 x 240 gives 75.6 px, placed at (52.2, 69.0),
    // which is above the middle.
    const float icon = static_cast<float>(std::min(size.x, size.y)) * 0.42f;
    const glm::vec2 at{(static_cast<float>(size.x) - icon) * 0.5f, (static_cast<float>(size.y) - icon) * 0.42f};
    c.circle(at + glm::vec2(icon * 0.5f), icon * 0.62f, {0.0f, 0.0f, 0.0f, 0.45f});
    c.stamp(*gameIcon(*sprites_, Icon::Lock), at, glm::vec2(icon), kWhite);
    return c.sprite();
  });
}

std::shared_ptr<const Sprite> MenuArt::claimedBadge(glm::ivec2 size) {
  return sprites_->drawn(keyOf("claimed", {static_cast<float>(size.x), static_cast<float>(size.y)}), [this, size] {
    Canvas c(size.x, size.y);
    c.roundedRect({0, 0}, glm::vec2(size), 14, {0.06f, 0.22f, 0.12f, 0.55f});
    const float icon = static_cast<float>(std::min(size.x, size.y)) * 0.46f;
    // Here the centre is fixed first and the icon is placed back from it, so tick and green disc
    // share one centre whatever the size.
    const glm::vec2 centre{static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.42f};
    c.circle(centre, icon * 0.62f, {0.26f, 0.76f, 0.45f, 1.0f});
    c.stamp(*gameIcon(*sprites_, Icon::Check), centre - glm::vec2(icon * 0.5f), glm::vec2(icon), kWhite);
    return c.sprite();
  });
}

std::shared_ptr<const Sprite> MenuArt::star(const glm::vec4& colour) {
  return sprites_->drawn(keyOf("star", {colour.r, colour.g, colour.b, colour.a}), [this, colour] {
    Canvas c(128, 128);
    c.stamp(*gameIcon(*sprites_, Icon::Star), {0, 0}, {128, 128}, colour);
    return c.sprite();
  });
}

std::shared_ptr<const Sprite> MenuArt::cashPile() {
  return sprites_->drawn(keyOf("cash", {}), [this] {
    Canvas c(200, 140);
    // Three stacks of coins seen from the side, a coin face on top of the front one.
    const std::array<glm::vec3, 3> stacks{{{52, 112, 5}, {148, 112, 4}, {100, 122, 6}}};
    // Each entry holds centre x, the lowest coin's y and the number of coins. The front stack
    // comes last so that it covers the other two.
    for (const glm::vec3& s : stacks) {
      for (int i = 0; i < static_cast<int>(s.z); ++i) {
        // Coins go from the bottom up, 12 px apart: six coins from 122 end at 62.
        const float y = s.y - static_cast<float>(i) * 12.0f;
        // The dark coin reaches 6 px lower than the gold one painted over it, which leaves a rim
        // between coins.
        c.roundedRect({s.x - 38, y - 10}, {s.x + 38, y + 10}, 10, kGoldDark);
        c.roundedRect({s.x - 38, y - 14}, {s.x + 38, y + 4}, 9, kGold);
      }
    }
    c.circle({100, 46}, 34, kGoldDark);
    c.circle({100, 44}, 31, kGold);
    c.stamp(*gameIcon(*sprites_, Icon::Coin), {76, 20}, {48, 48}, kGoldDark);
    return c.sprite();
  });
}

std::shared_ptr<const Sprite> MenuArt::busPicture(const glm::vec4& body, const glm::vec4& stripe, bool doubleDecker) {
  return sprites_->drawn(keyOf(doubleDecker ? "double-decker" : "bus",
                               {body.r, body.g, body.b, body.a, stripe.r, stripe.g, stripe.b, stripe.a}),
                         [body, stripe, doubleDecker] {
                           Canvas c(220, 140);
                           // The lower edge is the same for both kinds; a double-decker only
                           // starts 24 px higher.
                           const float top = doubleDecker ? 14.0f : 38.0f;
                           const glm::vec4 glass{0.16f, 0.22f, 0.30f, 1.0f};
                           c.roundedRect({10, top + 4}, {214, 120}, 16, {0, 0, 0, 0.3f});
                           c.roundedRect({8, top}, {210, 114}, 16, body);
                           c.roundedRect({8, 92}, {210, 100}, 3, stripe);
                           auto windows = [&](float y0, float y1) {
                             for (int i = 0; i < 5; ++i) {
                               const float x = 24.0f + static_cast<float>(i) * 34.0f;
                               c.roundedRect({x, y0}, {x + 26, y1}, 4, glass);
                             }
                           };
                           // A single-decker's windows span 50 to 78. On a double-decker this is
                           // the upper row, 26 to 54, and the next line adds 66 to 92, ending just
                           // where the stripe begins.
                           windows(top + 12, top + 40);
                           if (doubleDecker) windows(top + 52, top + 78);
                           c.roundedRect({192, top + 12}, {206, 86}, 4, glass);  // the windscreen at the front (right)
                           for (const float x : {52.0f, 166.0f}) {
                             c.circle({x, 116}, 18, kInk);
                             c.circle({x, 116}, 8, {0.8f, 0.8f, 0.82f, 1.0f});
                           }
                           return c.sprite();
                         });
}

std::shared_ptr<const Sprite> MenuArt::promoCard(std::string_view name, const glm::vec4& colour,
                                                 std::string_view line) {
  // The painter captures name and line as views, so the caller's text must still exist when it
  // runs; the key holds its own copies.
  return sprites_->drawn(
      keyOf("promo", {colour.r, colour.g, colour.b, colour.a}, std::string(name) + "|" + std::string(line)),
      [this, name, colour, line] {
        Canvas c(320, 200);
        // A darker card at full height lies under one 12 px shorter, which shows as a thick lower
        // edge.
        c.roundedRect({0, 0}, {320, 200}, 20, glm::vec4(glm::vec3(colour) * 0.72f, 1.0f));
        c.roundedRect({0, 0}, {320, 188}, 20, colour);
        // A sun and hills for a bit of scenery.
        c.circle({262, 52}, 26, {1.0f, 1.0f, 1.0f, 0.35f});
        c.roundedRect({-40, 120}, {200, 260}, 90, {0.0f, 0.0f, 0.0f, 0.14f});
        c.roundedRect({120, 140}, {380, 260}, 90, {0.0f, 0.0f, 0.0f, 0.10f});
        // Without the font the card simply goes without its name; the line below is handled on its
        // own.
        if (const FontAtlas* bold = fonts_->atlas(FontStyle::Bold, 44)) {
          const float width = c.measure(*bold, name);
          // Centred on the card with y as the baseline: a name 200 px wide starts at x = 60. One
          // wider than 320 starts left of the card and is cut at both ends.
          c.text(*bold, name, {(320.0f - width) * 0.5f, 104.0f}, kWhite);
        }
        if (const FontAtlas* regular = fonts_->atlas(FontStyle::Regular, 22)) {
          const float width = c.measure(*regular, line);
          c.text(*regular, line, {(320.0f - width) * 0.5f, 146.0f}, {1.0f, 1.0f, 1.0f, 0.92f});
        }
        return c.sprite();
      });
}

}  // namespace bl::content::menu
