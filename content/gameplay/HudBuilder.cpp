// The in-level interface. Sections: sprites and animations / HUD / driving controls / dashboard / dialogs /
// buildHud.

#include "content/gameplay/HudBuilder.h"

#include <array>
#include <tuple>

#include "content/gameplay/UiKit.h"
#include "content/ui/GameIcons.h"
#include "level/GameplayScript.h"
#include "missions/RewardTimer.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehiclekit/MobileInput.h"
#include "vehicle/DashBoardControls.h"
#include "vehicle/Speedometer.h"
#include "vehicle/SteeringWheel.h"
#include "world/MinimapMarkers.h"

namespace bl::content {

namespace {

using colours::kBlue;
using colours::kGreen;
using colours::kGrey;
using colours::kHudBack;
using colours::kOrange;
using colours::kRed;
using colours::kWhite;
using colours::kYellow;

constexpr glm::vec4 kCountdownBadge{0.10f, 0.12f, 0.16f, 0.92f};
// Seconds an offer waits for an answer before the level fails.
constexpr float kOfferCountdownSeconds = 10.0f;

// ---- sprites and animations

// A bold white letter on a transparent square, from a 5 x 7 pattern: the gear button's faces.
std::shared_ptr<const Sprite> letterSprite(const std::array<const char*, 7>& rows) {
  // The pattern covers 70 x 98 of the 128 pixels, so it starts at column (128 - 70) / 2 = 29 and
  // row (128 - 98) / 2 = 15. A larger kCell has to keep 7 * kCell within kSize, or the letter
  // loses its outer rows.
  constexpr int kSize = 128;
  constexpr int kCell = 14;  // pixels per pattern cell
  constexpr int kLeft = (kSize - 5 * kCell) / 2;
  constexpr int kTop = (kSize - 7 * kCell) / 2;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Integer division rounds towards zero, so columns 16 to 28 also give cell 0. That is why
      // the test below compares x and y with the margins as well as the cell numbers with their
      // limits. Column 29 is the first of cell 0, column 98 gives 69 / 14 = 4, and column 99 gives
      // 5, which is outside.
      const int cx = (x - kLeft) / kCell;
      const int cy = (y - kTop) / kCell;
      // The range checks come before the lookup and short-circuit it, so a pixel in the margin
      // does not index past the seven rows or the five characters of a row. Each row string must
      // therefore hold at least five characters.
      const bool on = x >= kLeft && y >= kTop && cx < 5 && cy < 7 && rows[static_cast<std::size_t>(cy)][cx] == '#';
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // The colour is white even where alpha is 0, so blending between neighbouring pixels at the
      // letter's edge cannot pull in black. Only alpha carries the shape.
      p[3] = on ? 255 : 0;
    }
  }
  return std::make_shared<const Sprite>(kSize, kSize, std::move(rgba));
}

// A bold letter of the UI's own font, white on a transparent square; null when the font cannot be had.
std::shared_ptr<const Sprite> glyphSprite(FontLibrary* fonts, char32_t letter) {
  // The size of the handbrake's letter, whose atlas the HUD bakes anyway on a 1280 x 720 screen.
  constexpr int kSize = 64;
  const FontAtlas* atlas = fonts != nullptr ? fonts->atlas(FontStyle::Bold, 44) : nullptr;
  // Null tells the caller to draw its own pattern instead. It covers a missing font library, an
  // atlas that could not be had and a letter that the atlas does not hold.
  if (atlas == nullptr || !atlas->hasGlyph(letter)) return nullptr;
  const Glyph& g = atlas->glyph(letter);
  // The glyph's texture coordinates run from 0 to 1 over the atlas, so multiplying by its width
  // and height gives back the pixel rectangle to copy, with `to` exclusive.
  const glm::ivec2 from(glm::vec2(g.uvMin) * glm::vec2(atlas->width(), atlas->height()));
  const glm::ivec2 to(glm::vec2(g.uvMax) * glm::vec2(atlas->width(), atlas->height()));
  const glm::ivec2 size = to - from;
  // Centres the glyph's own box, not its advance or baseline. A box of 30 x 34 pixels, for
  // instance, starts at ((64 - 30) / 2, (64 - 34) / 2) = (17, 15).
  const glm::ivec2 origin = (glm::ivec2(kSize) - size) / 2;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 0);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const int tx = origin.x + x;
      const int ty = origin.y + y;
      // A glyph larger than the square gets a negative origin. Its overhanging pixels are skipped
      // here, which crops it at the edges instead of writing outside the buffer.
      if (tx < 0 || ty < 0 || tx >= kSize || ty >= kSize) continue;
      std::uint8_t* p = &rgba[static_cast<std::size_t>((ty * kSize + tx) * 4)];
      p[0] = p[1] = p[2] = 255;
      // The atlas is read as one coverage byte a pixel, row after row, and that byte becomes the
      // alpha. The font's smoothed edges thus survive in the sprite.
      p[3] = atlas->pixels()[static_cast<std::size_t>((from.y + y) * atlas->width() + from.x + x)];
    }
  }
  return std::make_shared<const Sprite>(kSize, kSize, std::move(rgba));
}

// The gear button's faces: D(rive) and R(everse).
std::shared_ptr<const Sprite> driveSprite(FontLibrary* fonts) {
  // The font's glyph comes first and the 5 x 7 pattern is the fallback, so a face exists without
  // any font. The two sprites differ in size, 64 against 128 pixels, but the gear image's
  // rectangle sets the size on screen.
  if (auto sprite = glyphSprite(fonts, U'D')) return sprite;
  return letterSprite({"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."});
}
std::shared_ptr<const Sprite> reverseSprite(FontLibrary* fonts) {
  if (auto sprite = glyphSprite(fonts, U'R')) return sprite;
  return letterSprite({"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"});
}

// The minimap's heading arrow: a white arrowhead pointing up (north) with a notch at its back, for images to tint.
std::shared_ptr<const Sprite> headingSprite() {
  constexpr int kSize = 64;
  // Corners are in pixels with y growing downwards, so the tip's small y puts it at the top. The
  // notch makes the outline concave, which a single triangle test cannot handle. The shape is
  // therefore split down the middle into tip-right-notch and tip-notch-left.
  const glm::vec2 tip(32.0f, 3.0f);
  const glm::vec2 right(58.0f, 60.0f);
  const glm::vec2 notch(32.0f, 45.0f);
  const glm::vec2 left(6.0f, 60.0f);
  // Each `side` value tells by its sign on which side of an edge the point lies. Mixed signs mean
  // that the point is outside; equal signs mean inside, whichever way round the corners are
  // listed. A zero counts with either sign, so points on an edge are inside.
  const auto inside = [](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const auto side = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
      return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    const float d1 = side(p, a, b);
    const float d2 = side(p, b, c);
    const float d3 = side(p, c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
  };
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Four samples a pixel for a smooth edge.
      int hits = 0;
      for (const glm::vec2 o : {glm::vec2(0.25f), glm::vec2(0.75f, 0.25f), glm::vec2(0.25f, 0.75f), glm::vec2(0.75f)}) {
        const glm::vec2 p = glm::vec2(static_cast<float>(x), static_cast<float>(y)) + o;
        hits += inside(p, tip, right, notch) || inside(p, tip, notch, left) ? 1 : 0;
      }
      std::uint8_t* px = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      // Coverage becomes alpha: 0 to 4 hits give 0, 63, 127, 191 or 255. The multiplication has to
      // come before the division, since hits / 4 alone would be 0 for every partly covered pixel.
      px[3] = static_cast<std::uint8_t>(hits * 255 / 4);
    }
  }
  return std::make_shared<const Sprite>(kSize, kSize, std::move(rgba));
}

std::shared_ptr<const AnimationClip> pulse(const char* name, float seconds, float amount) {
  AnimationClip clip(name, seconds, WrapMode::Loop);
  clip.scale("", {{0.0f, glm::vec3(1.0f)}, {seconds * 0.5f, glm::vec3(1.0f + amount)}, {seconds, glm::vec3(1.0f)}});
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// One looping state: the engine start button's and the warning's attention pulse.
void addPulseAnimator(GameObject& object, float seconds, float amount) {
  auto& animator = object.addComponent<Animator>();
  // Unscaled time keeps the pulse moving while the game's time scale is slowed or stopped.
  animator.useUnscaledTime = true;
  auto controller = std::make_shared<const AnimatorController>(
      AnimatorController{.layers = {{.name = "Base",
                                     .defaultState = "Pulse",
                                     .states = {{.name = "Pulse", .clip = pulse("pulse", seconds, amount)}}}}});
  // A rejected controller is only logged. The object stays in the interface and can still be used;
  // it just does not pulse.
  if (Status set = animator.setController(controller); !set) log::error("pulse animator: {}", set.error());
}

// The sliding dashboard: "IsInAnim" slides it on screen, "IsOutAnim" off to its tab.
void addSlideAnimator(GameObject& menu, glm::vec3 in, glm::vec3 out) {
  // Each clip begins at the other one's end position. The vectors are local positions, the same
  // ones the caller uses to place the panel, so the last key of a slide leaves the panel exactly
  // at its resting place.
  AnimationClip slideIn("SlideIn", 0.35f);
  slideIn.position("", {{0.0f, out}, {0.35f, in}});
  AnimationClip slideOut("SlideOut", 0.35f);
  slideOut.position("", {{0.0f, in}, {0.35f, out}});
  // "Idle" has no clip, so the panel stays where the caller put it until a parameter is set. The
  // transitions belong to the layer and name just their target and one condition. The parameter
  // and state names must match the strings used here and by whatever drives the animator.
  auto controller = std::make_shared<const AnimatorController>(AnimatorController{
      .parameters = {{.name = "IsInAnim"}, {.name = "IsOutAnim"}},
      .layers = {{.name = "Base",
                  .defaultState = "Idle",
                  .states = {{.name = "Idle"},
                             {.name = "In", .clip = std::make_shared<const AnimationClip>(std::move(slideIn))},
                             {.name = "Out", .clip = std::make_shared<const AnimationClip>(std::move(slideOut))}},
                  .transitions = {{.to = "In", .conditions = {{.parameter = "IsInAnim"}}},
                                  {.to = "Out", .conditions = {{.parameter = "IsOutAnim"}}}}}}});
  auto& animator = menu.addComponent<Animator>();
  // Real time, so that a slide started just before a pause does not hang half-way across the screen.
  animator.useUnscaledTime = true;
  if (Status set = animator.setController(controller); !set) log::error("dashboard animator: {}", set.error());
}

// Adds a clip that grows the object from `from` to 1.15 times its size at 0.35 seconds and settles
// at 1 at 0.6 seconds. The stars and coins start from 0.2 and seem to spring up, while the total
// starts from 0.9 and gives a small nudge. This function does not start the clip.
void addPopAnimation(GameObject& object, const char* name, float from) {
  AnimationClip clip(name, 0.6f);
  clip.scale("", {{0.0f, glm::vec3(from)}, {0.35f, glm::vec3(1.15f)}, {0.6f, glm::vec3(1.0f)}});
  object.addComponent<Animation>().addClip(std::move(clip));
}

// What the section functions share while one HUD is built. It lives on the stack of buildHud, so a
// callback that outlives the build must not capture it or a reference to it. Each section writes
// the parts it creates into `hud`, which is returned at the end; the gameplay and dashboard
// scripts are filled in directly.
struct Builder {
  Scene& scene;
  UiKit kit;
  GameplayScript& gameplay;
  DashBoardControls& dashboard;
  MobileInput& mobile;
  FontLibrary* fonts;
  Hud hud;

  // Connects a click to a method without arguments on one of the scripts. T is deduced from both
  // the owner and the method pointer, so they must name the same class; a method inherited from a
  // base class would not deduce.
  template <class T>
  void bind(Button& button, T& owner, void (T::*operation)()) {
    button.onClick.add(owner, operation);
  }
};

// ---- HUD

// The way-finding marks inside the minimap frame, placed each frame by MinimapMarkers: the bays under the arrow.
void buildMinimapMarks(Builder& b, Transform& map) {
  UiKit& k = b.kit;
  auto& marks = map.gameObject().addComponent<MinimapMarkers>();
  // Makes one round mark: a white disc with a coloured one on top that is 7 units smaller across,
  // which leaves a rim 3.5 units wide. Neither disc takes touches. The mark starts hidden at the
  // centre of the map, and its RectTransform is returned so that it can be moved as a whole.
  const auto bay = [&k, &map](const char* name, float size, glm::vec4 colour) -> RectTransform& {
    GameObject& mark = k.node(map, name, Anchor::centre(), {0.0f, 0.0f}, {size, size});
    auto& rim = k.panel(mark.transform(), "Rim", Anchor::centre(), {0.0f, 0.0f}, {size, size}, kWhite);
    rim.setSprite(k.sprites().circle());
    rim.setType(ImageType::Simple);
    rim.setRaycastTarget(false);
    auto& face = k.panel(mark.transform(), "Face", Anchor::centre(), {0.0f, 0.0f}, {size - 7.0f, size - 7.0f}, colour);
    face.setSprite(k.sprites().circle());
    face.setType(ImageType::Simple);
    face.setRaycastTarget(false);
    mark.setActive(false);
    return *mark.getComponent<RectTransform>();
  };
  // The colours of the bays' pads in the world.
  marks.nextBay = &bay("Next Bay Mark", 22.0f, {0.25f, 0.60f, 1.0f, 1.0f});
  marks.destination = &bay("Destination Mark", 28.0f, {0.20f, 0.85f, 0.40f, 1.0f});

  // An empty parent for the two arrow images, so that moving, turning or hiding this one node
  // carries both along.
  GameObject& heading = k.node(map, "Heading", Anchor::centre(), {0.0f, 0.0f}, {30.0f, 30.0f});
  const auto arrow = headingSprite();
  // The same sprite is drawn twice, first dark at 34 units and then white at 26, so the larger one
  // shows as an outline of about 4 units around the arrow. The order matters: swapped, the dark
  // image would cover the white one.
  for (const auto& [name, size, colour] :
       {std::tuple{"Shadow", 34.0f, glm::vec4(0.05f, 0.06f, 0.10f, 0.9f)}, std::tuple{"Arrow", 26.0f, kWhite}}) {
    GameObject& part = k.node(heading.transform(), name, Anchor::centre(), {0.0f, 0.0f}, {size, size});
    auto& image = part.addComponent<Image>();
    image.setSprite(arrow);
    image.setColour(colour);
    image.setRaycastTarget(false);
  }
  heading.setActive(false);
  marks.heading = heading.getComponent<RectTransform>();
  marks.frame = map.gameObject().getComponent<RectTransform>();
  b.hud.minimapMarkers = &marks;
}

// Builds the read-outs along the edges and hands out pointers to the parts that change. Panels
// that only show something are taken out of touch handling, so a finger on them does not get stuck
// on a read-out; the pause button stays touchable.
void buildTopBar(Builder& b, Transform& root) {
  GameplayScript& g = b.gameplay;
  UiKit& k = b.kit;
  // The top corners keep clear of the banner strip's slot (AdOverlay.h) down to 4:3, where they are 234 units wide.
  Image& clock = k.panel(root, "Time Bar", Anchor::topLeft(), {16.0f, -20.0f}, {200.0f, 72.0f}, kHudBack, 18);
  clock.setRaycastTarget(false);
  k.label(clock.transform(), "Caption", Anchor::topLeft(), {14.0f, -6.0f}, {180.0f, 20.0f}, "TIME LEFT", 15,
          TextAnchor::UpperLeft, true, colours::kSoftWhite);
  g.hud.TimeText = &k.label(clock.transform(), "Time", Anchor::bottom(), {0.0f, 6.0f}, {190.0f, 46.0f}, "0 : 00", 38);
  g.hud.TimeBar = &clock.gameObject();

  // The clock ends 20 + 72 = 92 units below the top, which leaves a gap of 8 before this panel.
  // Inside, the labels take 12 to 92 units from the left and the gauges 92 to 224, so a longer
  // caption needs both columns moved.
  Image& gauges = k.panel(root, "Gauges", Anchor::topLeft(), {16.0f, -100.0f}, {236.0f, 76.0f}, kHudBack, 16);
  gauges.setRaycastTarget(false);
  k.label(gauges.transform(), "Fuel Label", Anchor::topLeft(), {12.0f, -8.0f}, {80.0f, 26.0f}, "FUEL", 17,
          TextAnchor::MiddleLeft);
  g.hud.GasFiller = &k.gauge(gauges.transform(), "Fuel", Anchor::topLeft(), {92.0f, -10.0f}, {132.0f, 22.0f}, kOrange);
  k.label(gauges.transform(), "Health Label", Anchor::topLeft(), {12.0f, -42.0f}, {80.0f, 26.0f}, "HEALTH", 17,
          TextAnchor::MiddleLeft);
  g.hud.healthBar = &k.gauge(gauges.transform(), "Health", Anchor::topLeft(), {92.0f, -44.0f}, {132.0f, 22.0f}, kGreen);

  // The speedometer left of the pedals, where a dashboard's would be: the top centre belongs to the mirror and the
  // banner, the bottom centre to the engine start button.
  Image& speed = k.panel(root, "Speedometer", Anchor::bottomRight(), {-318.0f, 36.0f}, {150.0f, 140.0f}, kHudBack, 18);
  speed.setRaycastTarget(false);
  k.label(speed.transform(), "Caption", Anchor::topLeft(), {14.0f, -6.0f}, {120.0f, 20.0f}, "SPEED", 15,
          TextAnchor::UpperLeft, true, colours::kSoftWhite);
  auto& speedometer = speed.gameObject().addComponent<Speedometer>();
  speedometer.speedText = &k.label(speed.transform(), "Speed", Anchor::top(), {0.0f, -20.0f}, {140.0f, 52.0f}, "0", 48);
  k.label(speed.transform(), "Unit", Anchor::top(), {0.0f, -68.0f}, {140.0f, 20.0f}, "km/h", 16,
          TextAnchor::MiddleCenter, false, colours::kSoftWhite);
  Image& gearBox = k.panel(speed.transform(), "Gear", Anchor::bottom(), {0.0f, 8.0f}, {126.0f, 36.0f},
                           {1.0f, 1.0f, 1.0f, 0.12f}, 10);
  gearBox.setRaycastTarget(false);
  k.label(gearBox.transform(), "Caption", Anchor::left(), {10.0f, 0.0f}, {60.0f, 30.0f}, "GEAR", 15,
          TextAnchor::MiddleLeft, true, colours::kSoftWhite);
  // Speed and gear are separate texts inside one panel, and the Speedometer on that panel holds
  // both. The "0" and "1" are only what shows until it writes its own values.
  speedometer.gearText = &k.label(gearBox.transform(), "Gear", Anchor::right(), {-12.0f, 0.0f}, {40.0f, 32.0f}, "1", 26,
                                  TextAnchor::MiddleRight, true, kYellow);
  b.hud.speedometer = &speedometer;

  Button& pause =
      k.iconButton(root, "Pause Button", Anchor::topRight(), {-16.0f, -20.0f}, 62.0f, kHudBack, Icon::Pause, nullptr);
  b.bind(pause, g, &GameplayScript::pauseButtonClicked);
  // The script gets the button's object while the returned Hud gets the Button itself, so one side
  // can show and hide it and the other can reach the component. Most controls below are handed out
  // in both forms.
  g.hud.PauseButton = &pause.gameObject();
  b.hud.pause = &pause;

  // The minimap: a camera draws inside this frame.
  Image& map =
      k.panel(root, "Minimap", Anchor::topRight(), {-20.0f, -100.0f}, {236.0f, 236.0f}, {1.0f, 1.0f, 1.0f, 0.9f});
  map.setSprite(k.sprites().roundedOutline(22, 6));
  map.setRaycastTarget(false);
  b.hud.minimapFrame = map.gameObject().getComponent<RectTransform>();
  // North in the corner, where it is least in the way of the marks pulled onto the top edge.
  k.label(map.transform(), "North", Anchor::topLeft(), {10.0f, -8.0f}, {24.0f, 24.0f}, "N", 18);
  buildMinimapMarks(b, map.transform());

  // The rear-view mirror's frame, shown while reversing, under the banner strip's slot.
  Image& mirror =
      k.panel(root, "Mirror Frame", Anchor::top(), {0.0f, -100.0f}, {400.0f, 124.0f}, {0.85f, 0.88f, 0.92f, 1.0f});
  mirror.setSprite(k.sprites().roundedOutline(20, 7));
  mirror.setRaycastTarget(false);
  mirror.gameObject().setActive(false);
  b.hud.mirrorFrame = &mirror.gameObject();
  // The returned Hud and the gameplay script hold the same object, so hiding the frame through one
  // of them hides it for the other too.
  g.hud.mirror_bg = &mirror.gameObject();
}

// ---- driving controls

void buildDrivingControls(Builder& b, Transform& root) {
  GameplayScript& g = b.gameplay;
  UiKit& k = b.kit;
  // The hold callbacks below copy this pointer. They live as long as their buttons, long after the
  // Builder is gone, so capturing `b` would leave them with a dangling reference. The MobileInput
  // itself has to outlive the buttons.
  MobileInput* mobile = &b.mobile;
  GameObject& driving = k.stretch(root, "Driving Controls");

  // Scheme 1: left and right buttons.
  GameObject& arrows = k.stretch(driving.transform(), "Arrow Buttons");
  // Each hold button passes on both the press and the release, because steering and pedals are
  // states that last while a finger is down, not single clicks. The second button starts at 190,
  // which is 18 units right of the first one's edge at 36 + 136 = 172.
  GameObject& left =
      k.holdButton(arrows.transform(), "Steer Left", Anchor::bottomLeft(), {36.0f, 36.0f}, {136.0f, 136.0f}, kHudBack,
                   "", [mobile](bool held) { mobile->setLeftPressed(held); });
  k.icon(left.transform(), "Icon", Anchor::centre(), {0.0f, 0.0f}, 90.0f, Icon::ArrowLeft);
  GameObject& right =
      k.holdButton(arrows.transform(), "Steer Right", Anchor::bottomLeft(), {190.0f, 36.0f}, {136.0f, 136.0f}, kHudBack,
                   "", [mobile](bool held) { mobile->setRightPressed(held); });
  k.icon(right.transform(), "Icon", Anchor::centre(), {0.0f, 0.0f}, 90.0f, Icon::ArrowRight);
  arrows.setActive(false);

  // Scheme 2: the on-screen steering wheel.
  GameObject& wheelLayout = k.stretch(driving.transform(), "Steering Wheel");
  GameObject& wheel = k.node(wheelLayout.transform(), "Wheel", Anchor::bottomLeft(), {36.0f, 30.0f}, {250.0f, 250.0f});
  // The rim's image covers the whole 250-unit square and is the one part of the wheel left open to
  // touches. The spokes and the hub are closed to them, so a finger that lands on those still
  // reaches the object carrying SteeringWheel.
  auto& rim = wheel.addComponent<Image>();
  rim.setSprite(k.sprites().ring(24));
  rim.setColour({0.12f, 0.13f, 0.16f, 0.92f});
  for (const float angle : {0.0f, 120.0f, 240.0f}) {
    Image& spoke = k.panel(wheel.transform(), "Spoke", Anchor::centre(), {0.0f, 0.0f}, {22.0f, 120.0f},
                           {0.12f, 0.13f, 0.16f, 0.92f}, 8);
    spoke.setRaycastTarget(false);
    // With the pivot at the middle of its lower edge, each spoke starts at the wheel's centre and
    // turns about it, giving three arms at 0, 120 and 240 degrees. Turned about their own middles,
    // the bars would cross and look like six arms. They reach 120 of the wheel's 125 units of
    // radius.
    spoke.gameObject().getComponent<RectTransform>()->setPivot({0.5f, 0.0f});
    spoke.transform().setLocalEulerAngles({0.0f, 0.0f, angle});
  }
  Image& hub = k.panel(wheel.transform(), "Hub", Anchor::centre(), {0.0f, 0.0f}, {70.0f, 70.0f}, kYellow, 35);
  hub.setRaycastTarget(false);
  auto& steering = wheel.addComponent<SteeringWheel>();
  steering.UI_Element = &rim;
  steering.input = mobile;
  wheelLayout.setActive(false);

  // The pedals, for both schemes.
  k.holdButton(driving.transform(), "Brake", Anchor::bottomRight(), {-172.0f, 36.0f}, {124.0f, 124.0f}, kRed, "BRAKE",
               [mobile](bool held) { mobile->setBrakePressed(held); });
  k.holdButton(driving.transform(), "Accelerate", Anchor::bottomRight(), {-30.0f, 36.0f}, {124.0f, 180.0f}, kGreen,
               "GO", [mobile](bool held) { mobile->setAcceleratePressed(held); });
  // The pedals hang directly under `driving`, beside the two steering layouts, and so serve both.
  // To steer, the driver needs `driving` and one of the layouts active, as all three start hidden.
  driving.setActive(false);
  // Both entries are the same object, since the schemes share the pedals; the layouts in the next
  // list differ, with index 0 for the arrows and 1 for the wheel. Code that switches schemes
  // through this list has to hide one entry before it shows the other, or it hides what it has
  // just shown.
  g.hud.controls = {&driving, &driving};
  g.hud.controlsArr = {&arrows, &wheelLayout};

  // The rest: gear, handbrake, camera and control-scheme buttons.
  GameObject& gearRoot = k.node(root, "Gear", Anchor::bottomRight(), {-188.0f, 176.0f}, {92.0f, 92.0f});
  k.panel(gearRoot.transform(), "Back", Anchor::centre(), {0.0f, 0.0f}, {92.0f, 92.0f}, kBlue, 46)
      .setRaycastTarget(false);
  // The face carries both the image and the button, and the blue disc behind it takes no touches,
  // so the area to press is the 70-unit face and not the full 92.
  GameObject& gearFace = k.node(gearRoot.transform(), "Gear Face", Anchor::centre(), {0.0f, 0.0f}, {70.0f, 70.0f});
  auto& gearImage = gearFace.addComponent<Image>();
  g.hud.gearF = driveSprite(b.fonts);
  g.hud.gearR = reverseSprite(b.fonts);
  gearImage.setSprite(g.hud.gearF);
  auto& gear = gearFace.addComponent<Button>();
  b.bind(gear, g, &GameplayScript::GearButtonClicked);
  // The script keeps the image, not the button, next to the two face sprites, so the letter can be
  // exchanged without touching the click handler.
  g.hud.GearButton = &gearImage;
  b.hud.gear = &gear;

  GameObject& handbrake = k.node(root, "Handbrake", Anchor::bottomRight(), {-48.0f, 228.0f}, {96.0f, 96.0f});
  Button& released =
      k.button(handbrake.transform(), "Off", Anchor::centre(), {0.0f, 0.0f}, {96.0f, 96.0f}, kGrey, "P", nullptr, 44);
  Button& engaged =
      k.button(handbrake.transform(), "On", Anchor::centre(), {0.0f, 0.0f}, {96.0f, 96.0f}, kRed, "P", nullptr, 44);
  // Here the object names give the brake's state and the handlers the action: the grey "Off" face
  // shows while the brake is released and engages it, and the red "On" face releases it. The Hud's
  // handbrakeOn and handbrakeOff are named after the action. The dashboard's toggles name their
  // objects by the action as well.
  b.bind(released, g, &GameplayScript::HandBrakeOn);
  b.bind(engaged, g, &GameplayScript::HandBrakeOff);
  engaged.gameObject().setActive(false);
  g.hud.handBrakToogle = &handbrake;
  b.hud.handbrakeOn = &released;
  b.hud.handbrakeOff = &engaged;

  // The top right row holds buttons 62 units wide with gaps of 8: pause starts at 16 from the
  // edge, this one at 16 + 62 + 8 + 8 - 8 = 86 and the scheme button at 86 + 62 + 8 = 156.
  // Resizing one means moving those to its left.
  Button& camera =
      k.iconButton(root, "Camera Button", Anchor::topRight(), {-86.0f, -20.0f}, 62.0f, kHudBack, Icon::Camera, nullptr);
  b.bind(camera, g, &GameplayScript::changeCamera);
  b.hud.camera = &camera;

  GameObject& scheme = k.node(root, "Controls Button", Anchor::topRight(), {-156.0f, -20.0f}, {62.0f, 62.0f});
  k.panel(scheme.transform(), "Back", Anchor::centre(), {0.0f, 0.0f}, {62.0f, 62.0f}, kHudBack, 20)
      .setRaycastTarget(false);
  GameObject& schemeFace = k.node(scheme.transform(), "Face", Anchor::centre(), {0.0f, 0.0f}, {44.0f, 44.0f});
  auto& schemeImage = schemeFace.addComponent<Image>();
  g.hud.control1 = gameIcon(k.sprites(), Icon::ArrowRight);
  g.hud.control2 = gameIcon(k.sprites(), Icon::SteeringWheel);
  // The button starts with the steering wheel's icon. The script holds both icons, and the object
  // it gets as ControlsButton is the face that carries this image.
  schemeImage.setSprite(g.hud.control2);
  b.bind(schemeFace.addComponent<Button>(), g, &GameplayScript::ControlSelectedButtonClicked);
  g.hud.ControlsButton = &schemeFace;

  // The same four objects are hidden here and listed for the script below. A control added to the
  // first list alone would start hidden and not be reached through remainingControls.
  for (GameObject* o : {&gearRoot, &handbrake, &camera.gameObject(), &scheme}) o->setActive(false);
  g.hud.remainingControls = {&gearRoot, &handbrake, &camera.gameObject(), &scheme};
}

// ---- dashboard

// Two faces in one place: `on` shows while the function is off and switches it on; `off` the other way round.
std::pair<Button*, Button*> toggle(Builder& b, Transform& parent, const char* name, glm::vec2 at, glm::vec2 size,
                                   const std::string& text, glm::vec4 litColour, int fontSize = 17) {
  GameObject& slot = b.kit.node(parent, name, Anchor::top(), at, size);
  Button& on =
      b.kit.button(slot.transform(), "On", Anchor::centre(), {0.0f, 0.0f}, size, kGrey, text, nullptr, fontSize);
  Button& off =
      b.kit.button(slot.transform(), "Off", Anchor::centre(), {0.0f, 0.0f}, size, litColour, text, nullptr, fontSize);
  off.gameObject().setActive(false);
  // The pair is ordered with the face that switches the function on first, and the callers unpack
  // it in that order. Nothing here swaps the faces on a click: whoever handles the click has to
  // hide one and show the other.
  return {&on, &off};
}

void buildDashboard(Builder& b, Transform& root) {
  DashBoardControls& d = b.dashboard;
  GameplayScript& g = b.gameplay;
  UiKit& k = b.kit;
  // Between the gauges above and the steering buttons below, on the left edge.
  constexpr glm::vec2 kPanel{136.0f, 330.0f};
  // A point without size in the middle of the left screen edge. The panel is centred on it, so the
  // panel's local x is the distance of its middle from that edge, whatever the screen's width.
  GameObject& dock = k.node(root, "Dashboard Dock", Anchor::left(), {0.0f, 0.0f}, {0.0f, 0.0f});
  Image& menu = k.panel(dock.transform(), "Dashboard", Anchor::centre(), {0.0f, 0.0f}, kPanel, kHudBack, 18);
  // On screen the middle sits at 12 + 68 = 80, so the panel spans 12 to 148 units. Slid out it
  // sits at -68 + 4 = -64, which leaves a strip of 4 units. The tab, reaching 34 units past the
  // panel's edge, then still ends at 38 and can be pressed to bring the panel back.
  const glm::vec3 in(12.0f + kPanel.x * 0.5f, 0.0f, 0.0f);
  const glm::vec3 out(-kPanel.x * 0.5f + 4.0f, 0.0f, 0.0f);
  menu.transform().setLocalPosition(in);
  addSlideAnimator(menu.gameObject(), in, out);
  Transform& m = menu.transform();
  k.label(m, "Caption", Anchor::top(), {0.0f, -4.0f}, {120.0f, 24.0f}, "DASHBOARD", 15, TextAnchor::MiddleCenter, true,
          colours::kSoftWhite);

  // Two half-width buttons at -30 and 30 span the same 116 units as one full-width button, with 4
  // units between them. Rows are 60 apart and 54 high; the last starts at 270 and ends at 324 of
  // the panel's 330, so another row needs a taller panel.
  const glm::vec2 half{56.0f, 54.0f};
  const glm::vec2 size{116.0f, 54.0f};
  auto [leftOn, leftOff] = toggle(b, m, "Left Indicator", {-30.0f, -30.0f}, half, "\u2190", kOrange, 30);
  auto [rightOn, rightOff] = toggle(b, m, "Right Indicator", {30.0f, -30.0f}, half, "\u2192", kOrange, 30);
  auto [hazardOn, hazardOff] = toggle(b, m, "Hazard", {0.0f, -90.0f}, size, "HAZARD", kRed);
  auto [lightOn, lightOff] = toggle(b, m, "Front Light", {0.0f, -150.0f}, size, "LIGHTS", kYellow);
  b.bind(*leftOn, d, &DashBoardControls::LeftIndicatorClicked);
  b.bind(*leftOff, d, &DashBoardControls::LeftIndicatorStop);
  b.bind(*rightOn, d, &DashBoardControls::rightIndicatorClicked);
  b.bind(*rightOff, d, &DashBoardControls::rightIndicatorClickedStop);
  b.bind(*hazardOn, d, &DashBoardControls::neutralStart);
  b.bind(*hazardOff, d, &DashBoardControls::neutralStop);
  b.bind(*lightOn, d, &DashBoardControls::frontLightClicked);
  b.bind(*lightOff, d, &DashBoardControls::frontLightoff);
  // The dashboard script receives the faces as objects, in on and off pairs, because it has to
  // swap them when a function changes. That also covers changes that do not come from a click on
  // that very button.
  d.leftOn = &leftOn->gameObject();
  d.leftOff = &leftOff->gameObject();
  d.rightOn = &rightOn->gameObject();
  d.rightOff = &rightOff->gameObject();
  d.neutralOn = &hazardOn->gameObject();
  d.neutralOff = &hazardOff->gameObject();
  d.frontLIghtOn = &lightOn->gameObject();
  d.frontLIghtOff = &lightOff->gameObject();
  b.hud.leftIndicatorOn = leftOn;
  b.hud.leftIndicatorOff = leftOff;
  b.hud.rightIndicatorOn = rightOn;
  b.hud.rightIndicatorOff = rightOff;
  b.hud.hazardOn = hazardOn;
  b.hud.hazardOff = hazardOff;
  b.hud.lightsOn = lightOn;
  b.hud.lightsOff = lightOff;

  Button& low = k.button(m, "Low Beam", Anchor::top(), {-30.0f, -210.0f}, half, kGrey, "LOW", nullptr, 15);
  Button& high = k.button(m, "High Beam", Anchor::top(), {30.0f, -210.0f}, half, kGrey, "HIGH", nullptr, 15);
  b.bind(low, d, &DashBoardControls::lowBeem);
  b.bind(high, d, &DashBoardControls::highBeem);
  Button& belt = k.button(m, "Seat Belt", Anchor::top(), {0.0f, -270.0f}, size, kRed, "SEAT BELT", nullptr, 15);
  b.bind(belt, d, &DashBoardControls::SeatBelt);
  d.SeatBeltUI = &belt.gameObject();

  // Tabs on the panel's edge slide it out and back in; they travel with it.
  Button& outTab =
      k.iconButton(m, "Out Button", Anchor::right(), {34.0f, 0.0f}, 44.0f, kHudBack, Icon::ArrowLeft, nullptr);
  Button& inTab =
      k.iconButton(m, "In Button", Anchor::right(), {34.0f, 0.0f}, 44.0f, kHudBack, Icon::ArrowRight, nullptr);
  b.bind(outTab, d, &DashBoardControls::PlayoutANim);
  b.bind(inTab, d, &DashBoardControls::PlayinANim);
  // Both tabs lie in the same place, and the panel starts on screen, so the tab that sends it out
  // is the one visible at first. The starting position, the Idle state and this choice of tab have
  // to agree.
  inTab.gameObject().setActive(false);
  d.InButton = &inTab.gameObject();
  d.OutButton = &outTab.gameObject();
  d.SlidingMenu = &menu.gameObject();
  g.hud.sliding_menu = &menu.gameObject();

  // The engine start button, pulsing until pressed.
  Button& start = k.button(root, "Engine Start", Anchor::bottom(), {0.0f, 40.0f}, {190.0f, 190.0f}, kRed,
                           "START\nENGINE", nullptr, 26);
  // Relies on the kit putting the Image on the same object as the Button; the result is used
  // without a check. The circle is set to the simple type so that it is drawn as one whole
  // picture.
  Image& startFace = *start.gameObject().getComponent<Image>();
  startFace.setSprite(k.sprites().circle());
  startFace.setType(ImageType::Simple);
  // The kit's button may carry a "Rim" child made for its rounded rectangle, which would not fit
  // the round face. It is hidden when it is there, and a button without one is left as it is.
  if (Transform* rim = start.gameObject().transform().find("Rim")) rim->gameObject().setActive(false);
  addPulseAnimator(start.gameObject(), 1.2f, 0.07f);
  b.bind(start, d, &DashBoardControls::StartEngine);
  d.engineStarUi = &start.gameObject();
  b.hud.engineStart = &start;

  Text& warning = k.label(root, "Warning", Anchor::top(), {0.0f, -150.0f}, {1000.0f, 60.0f}, "", 28,
                          TextAnchor::MiddleCenter, true, {1.0f, 0.32f, 0.28f, 1.0f});
  addPulseAnimator(warning.gameObject(), 0.6f, 0.06f);
  // The text starts empty, its object inactive and its pulse off, so a blinking warning needs both
  // the object activated and the Animator enabled.
  warning.gameObject().getComponent<Animator>()->setEnabled(false);
  warning.gameObject().setActive(false);
  d.warningText = &warning;

  Image& tutorial =
      k.panel(root, "Tutorial", Anchor::left(), {170.0f, 20.0f}, {380.0f, 150.0f}, {0.10f, 0.42f, 0.78f, 0.95f}, 20);
  k.icon(tutorial.transform(), "Arrow", Anchor::left(), {10.0f, 0.0f}, 60.0f, Icon::ArrowLeft);
  k.label(tutorial.transform(), "Hint", Anchor::right(), {-14.0f, 0.0f}, {290.0f, 130.0f},
          "This is your dashboard: indicators, hazard lights, headlights and the seat belt. The tab hides it.", 19,
          TextAnchor::MiddleLeft, false);
  tutorial.gameObject().setActive(false);
  d.tutorialImage = &tutorial.gameObject();
}

// ---- dialogs

Text& message(Builder& b, Transform& card, glm::vec2 size, const std::string& text, float y = 24.0f) {
  // The box keeps 35 units free at each side and 210 units of the card's height for the title and
  // the buttons. A card of 660 x 360 gets 590 x 150 for its text. Cards must be clearly taller
  // than 210, or no room remains.
  Text& t = b.kit.label(card, "Message", Anchor::centre(), {0.0f, y}, {size.x - 70.0f, size.y - 210.0f}, text, 26,
                        TextAnchor::MiddleCenter, false);
  t.setWrap(true);
  return t;
}

// An offer's countdown: a dark badge under the title with the seconds left, blinking while it runs.
void addCountdown(Builder& b, Transform& card, GameObject& dialog) {
  Image& badge = b.kit.panel(card, "Countdown", Anchor::top(), {0.0f, -104.0f}, {96.0f, 46.0f}, kCountdownBadge, 12);
  Text& seconds = b.kit.label(badge.transform(), "Seconds", Anchor::centre(), {0.0f, 0.0f}, {90.0f, 42.0f}, "", 30,
                              TextAnchor::MiddleCenter, true, kYellow);
  // Each offer gets its own timer, with its own text and the dialog it belongs to, so the offers
  // do not share one count. The text is empty until the timer writes to it.
  auto& timer = badge.gameObject().addComponent<RewardTimer>();
  timer.TimerText = &seconds;
  timer.TimerVal = kOfferCountdownSeconds;
  timer.dialog = &dialog;
}

// The fuel stations' panel: shown while a station fills the tank, with the balance the fuel is paid from.
void buildRefuelPanel(Builder& b, Transform& root) {
  UiKit& k = b.kit;
  Image& panel = k.panel(root, "Refuel Panel", Anchor::top(), {0.0f, -120.0f}, {420.0f, 96.0f}, kHudBack, 18);
  panel.setRaycastTarget(false);
  k.label(panel.transform(), "Caption", Anchor::topLeft(), {16.0f, -8.0f}, {240.0f, 30.0f}, "REFUELLING", 22,
          TextAnchor::MiddleLeft, true, kOrange);
  // The price is fixed text, here and again in the message of the "Not Enough Cash" dialog.
  // Neither is read from the code that takes the payment, so a new price means changing all of
  // them together.
  k.label(panel.transform(), "Price", Anchor::topRight(), {-16.0f, -8.0f}, {150.0f, 30.0f}, "-100 CASH", 20,
          TextAnchor::MiddleRight, true, colours::kSoftWhite);
  b.hud.refuelGauge =
      &k.gauge(panel.transform(), "Gauge", Anchor::bottomLeft(), {16.0f, 14.0f}, {270.0f, 26.0f}, kOrange);
  b.hud.refuelGauge->setFillAmount(0.0f);
  b.hud.refuelBalance = &k.label(panel.transform(), "Balance", Anchor::bottomRight(), {-16.0f, 10.0f}, {110.0f, 34.0f},
                                 "0", 26, TextAnchor::MiddleRight, true, kYellow);
  b.hud.refuelPanel = &panel.gameObject();
  panel.gameObject().setActive(false);
}

void buildDialogs(Builder& b, Transform& root) {
  GameplayScript& g = b.gameplay;
  UiKit& k = b.kit;
  // Each call of k.dialog below points this at the new dialog's card. What belongs on a card has
  // to be added before the next dialog is made, or it ends up on the wrong one.
  Transform* card = nullptr;

  // Objective.
  const glm::vec2 objectiveSize{660.0f, 360.0f};
  GameObject& objective = k.dialog(root, "Objective Dialog", "OBJECTIVE", objectiveSize, kBlue, &card);
  Text& objectiveText = message(b, *card, objectiveSize, "");
  Button& ok =
      k.button(*card, "OK Button", Anchor::bottom(), {0.0f, 30.0f}, {240.0f, 72.0f}, kGreen, "OK", nullptr, 30);
  b.bind(ok, g, &GameplayScript::okButtonClicked);
  g.dialogs.ObjectiveDialog = &objective;
  // Two fields of the script refer to this one text, so writing through either changes the same
  // message.
  g.dialogs.objectiveText = &objectiveText;
  g.dialogs.ObjectiveText = &objectiveText;
  b.hud.objectiveOk = &ok;

  // Pause.
  GameObject& pause = k.dialog(root, "Pause Dialog", "PAUSED", {520.0f, 390.0f}, kBlue, &card);
  Button& resume =
      k.button(*card, "Resume Button", Anchor::top(), {0.0f, -104.0f}, {320.0f, 72.0f}, kGreen, "RESUME", nullptr);
  Button& restart =
      k.button(*card, "Restart Button", Anchor::top(), {0.0f, -192.0f}, {320.0f, 72.0f}, kBlue, "RESTART", nullptr);
  Button& home = k.button(*card, "Home Button", Anchor::top(), {0.0f, -280.0f}, {320.0f, 72.0f}, kRed, "HOME", nullptr);
  b.bind(resume, g, &GameplayScript::resumeButtonClicked);
  b.bind(restart, g, &GameplayScript::restartButtonClicked);
  b.bind(home, g, &GameplayScript::homeButtonClicked);
  g.dialogs.pauseDialog = &pause;
  b.hud.resume = &resume;

  // Failure.
  const glm::vec2 failSize{640.0f, 400.0f};
  GameObject& fail = k.dialog(root, "Level Fail Dialog", "LEVEL FAILED", failSize, kRed, &card);
  // The fuel message is just the starting text. The script keeps the text object and can put
  // another reason in before the dialog is shown.
  g.dialogs.GameOverText = &message(b, *card, failSize, "You ran out of fuel!!!");
  Button& failRestart =
      k.button(*card, "Restart Button", Anchor::bottom(), {-130.0f, 30.0f}, {230.0f, 72.0f}, kBlue, "RESTART", nullptr);
  Button& failHome =
      k.button(*card, "Home Button", Anchor::bottom(), {130.0f, 30.0f}, {230.0f, 72.0f}, kRed, "HOME", nullptr);
  b.bind(failRestart, g, &GameplayScript::restartButtonClicked);
  b.bind(failHome, g, &GameplayScript::homeButtonClicked);
  g.dialogs.LevelFailDialog = &fail;

  // Completion, with stars behind the card.
  GameObject& package = k.stretch(root, "Complete Package");
  // Five stars stand 150 units apart from -300 to 300. Odd ones sit 30 units lower, and the middle
  // one, i = 2, is larger at (0, 270). They are made before the completion dialog, so its card is
  // drawn over them.
  for (int i = 0; i < 5; ++i) {
    const float x = -300.0f + static_cast<float>(i) * 150.0f;
    const float y = 270.0f - static_cast<float>(i % 2) * 30.0f;
    k.icon(package.transform(), "Star", Anchor::centre(), {x, y}, i == 2 ? 110.0f : 80.0f, Icon::Star, kYellow);
  }
  package.setActive(false);
  g.dialogs.completePackage = &package;

  const glm::vec2 completeSize{680.0f, 550.0f};
  GameObject& complete = k.dialog(root, "Level Complete Dialog", "LEVEL COMPLETE!", completeSize, kGreen, &card);
  // The stars earned: three dim slots, each with its lit star over it, which the controller pops in one by one.
  GameObject& starRow =
      ui::createElement(*card, "Stars", ui::Placement::anchored({0.5f, 1.0f}, {0.0f, -84.0f}, {330.0f, 84.0f}));
  // The slots stand at -104, 0 and 104. The middle one is 84 units high and the outer ones 70,
  // lowered by 8, so the lower edges nearly line up at -42 and -43.
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * 104.0f;
    const float size = i == 1 ? 84.0f : 70.0f;
    const float y = i == 1 ? 0.0f : -8.0f;
    Image& slot = createIcon(starRow.transform(), "Star Slot " + std::to_string(i + 1),
                             ui::Placement::centred({x, y}, glm::vec2(size)), Icon::Star, {0.05f, 0.06f, 0.10f, 0.55f});
    Image& lit =
        createIcon(slot.transform(), "Star " + std::to_string(i + 1), ui::Placement::fill(), Icon::Star, kYellow);
    addPopAnimation(lit.gameObject(), "StarPop", 0.2f);
    lit.gameObject().setActive(false);
    // Stars are appended from left to right, so the index in the list is the order in which they
    // can be lit. This list grows where the other fields are overwritten, so building a second HUD
    // for the same script would leave the first one's stars at its front.
    g.dialogs.earnedStars.push_back(&lit.gameObject());
  }
  GameObject& coins = k.node(*card, "Coins", Anchor::top(), {0.0f, -172.0f}, {240.0f, 70.0f});
  for (const float x : {-70.0f, 0.0f, 70.0f})
    k.icon(coins.transform(), "Coin", Anchor::centre(), {x, 0.0f}, 62.0f, Icon::Coin, kYellow);
  // The clip sits on the parent of the three coins, so they grow as one group about its middle
  // instead of each on its own.
  addPopAnimation(coins, "Coins", 0.2f);
  g.dialogs.Animation_Coins = &coins;
  k.label(*card, "Earned Label", Anchor::top(), {-120.0f, -254.0f}, {260.0f, 44.0f}, "EARNED", 24,
          TextAnchor::MiddleLeft, true, colours::kSoftWhite);
  g.dialogs.xpText = &k.label(*card, "Earned", Anchor::top(), {130.0f, -254.0f}, {220.0f, 44.0f}, "0", 34,
                              TextAnchor::MiddleRight, true, kYellow);
  // The label and the sum share this node so that the nudge added below scales them together; on
  // the number alone it would shift against its label.
  GameObject& total = k.node(*card, "Total Cash", Anchor::top(), {0.0f, -306.0f}, {500.0f, 48.0f});
  k.label(total.transform(), "Total Label", Anchor::left(), {0.0f, 0.0f}, {260.0f, 44.0f}, "TOTAL CASH", 24,
          TextAnchor::MiddleLeft, true, colours::kSoftWhite);
  g.dialogs.totalxpText = &k.label(total.transform(), "Total", Anchor::right(), {0.0f, 0.0f}, {220.0f, 44.0f}, "0", 34,
                                   TextAnchor::MiddleRight, true, kWhite);
  addPopAnimation(total, "TotalCash", 0.9f);
  g.dialogs.Animation_TotalCash = &total;
  Button& doubleCash = k.button(*card, "Double Cash Button", Anchor::top(), {0.0f, -366.0f}, {360.0f, 62.0f}, kOrange,
                                "DOUBLE CASH \u00D72", nullptr, 24);
  b.bind(doubleCash, g, &GameplayScript::WatchVideoClicked_DoubleReward);
  g.dialogs.doubleCashButton = &doubleCash.gameObject();
  // Three buttons of 190 units at -200, 0 and 200 leave gaps of 10 and take 590 of the card's 680
  // units, so a fourth would not fit in this row.
  Button& next =
      k.button(*card, "Next Button", Anchor::bottom(), {200.0f, 30.0f}, {190.0f, 70.0f}, kGreen, "NEXT", nullptr);
  Button& again =
      k.button(*card, "Restart Button", Anchor::bottom(), {0.0f, 30.0f}, {190.0f, 70.0f}, kBlue, "RESTART", nullptr);
  Button& leave =
      k.button(*card, "Home Button", Anchor::bottom(), {-200.0f, 30.0f}, {190.0f, 70.0f}, kRed, "HOME", nullptr);
  b.bind(next, g, &GameplayScript::NextButtonClicked);
  b.bind(again, g, &GameplayScript::restartButtonClicked);
  b.bind(leave, g, &GameplayScript::homeButtonClicked);
  g.dialogs.LevelCompleteDialog = &complete;

  // The rewarded offers: watch a video, or say no; each counts down and fails the level when ignored.
  struct Offer {
    const char* name;
    const char* title;
    const char* text;
    // Pointers to members let the loop below build every offer with the same code: these two name
    // the methods to bind, and `field` names the script's slot for the dialog. An additional offer
    // takes a new row plus a slot for its dialog and one for its decline button.
    void (GameplayScript::*watch)();
    void (GameplayScript::*decline)();
    Handle<GameObject> GameplayDialogs::*field;
    // Points at a field of the Builder's Hud. It is written during the loop, before buildHud
    // copies that Hud out, and is not used after that.
    Button** declineButton;
  };
  const Offer offers[] = {
      {"Time Offer", "TIME'S UP!", "Watch a video to get 80 more seconds?", &GameplayScript::WatchVideoClicked_TimeEarn,
       &GameplayScript::cross, &GameplayDialogs::RewardedVideoDialogue, &b.hud.timeOfferDecline},
      {"Health Offer", "VEHICLE DAMAGED!", "Watch a video to repair your vehicle and get 20 more seconds?",
       &GameplayScript::WatchVideoClicked_PlayerHealth, &GameplayScript::crossHealth,
       &GameplayDialogs::RewardedVideoDialogue_health, &b.hud.healthOfferDecline},
      {"Cargo Offer", "CARGO LOST!", "Watch a video to load the cargo again and get 20 more seconds?",
       &GameplayScript::WatchVideoClicked_CargoFall, &GameplayScript::crossCargo,
       &GameplayDialogs::RewardedVideoDialogue_cargofall, &b.hud.cargoOfferDecline},
  };
  // Tall enough for the countdown badge under the title and two lines of text below it.
  const glm::vec2 offerSize{620.0f, 400.0f};
  for (const Offer& o : offers) {
    GameObject& dialog = k.dialog(root, o.name, o.title, offerSize, kOrange, &card);
    // Moved down to -16, since the badge hangs 104 to 150 units below the card's top, which is 96
    // to 50 above its middle. Two lines of size 26 around -16 stay below that, while the usual 24
    // would run them into the badge.
    message(b, *card, offerSize, o.text, -16.0f);
    Button& watch = k.button(*card, "Watch Button", Anchor::bottom(), {130.0f, 30.0f}, {230.0f, 72.0f}, kGreen,
                             "WATCH VIDEO", nullptr);
    Button& no = k.button(*card, "No Button", Anchor::bottom(), {-130.0f, 30.0f}, {230.0f, 72.0f}, kGrey, "NO, THANKS",
                          nullptr, 24);
    b.bind(watch, g, o.watch);
    b.bind(no, g, o.decline);
    g.dialogs.*(o.field) = &dialog;
    *o.declineButton = &no;
    addCountdown(b, *card, dialog);
  }

  // The fuel offer: no countdown, the level runs on behind it.
  const glm::vec2 cashSize{620.0f, 340.0f};
  GameObject& cash = k.dialog(root, "Not Enough Cash", "NOT ENOUGH CASH", cashSize, kRed, &card);
  message(b, *card, cashSize, "Fuel costs 100. Watch a video to fill the tank to 70%?");
  Button& cashWatch = k.button(*card, "Watch Button", Anchor::bottom(), {130.0f, 30.0f}, {230.0f, 72.0f}, kGreen,
                               "WATCH VIDEO", nullptr);
  Button& cashOk =
      k.button(*card, "OK Button", Anchor::bottom(), {-130.0f, 30.0f}, {230.0f, 72.0f}, kGrey, "OK", nullptr);
  // The handlers are separate from those of the timed offers, and no timer is added to this card,
  // so it stays up until a handler or the script closes it.
  b.bind(cashWatch, g, &GameplayScript::WatchVideoClicked_GasFilling);
  b.bind(cashOk, g, &GameplayScript::NotEnoughCashDialgueDeActive);
  g.dialogs.NotEnoughCash = &cash;

  const glm::vec2 rateSize{620.0f, 360.0f};
  GameObject& rate = k.dialog(root, "Rate Dialog", "ENJOYING BUSLINE?", rateSize, kBlue, &card);
  message(b, *card, rateSize, "Tell other drivers: rate the game in the store.");
  // Three buttons of 180 units at -195, 0 and 195 leave gaps of 15 and take 570 of the card's 620
  // units.
  Button& rateIt =
      k.button(*card, "Rate Button", Anchor::bottom(), {195.0f, 30.0f}, {180.0f, 70.0f}, kGreen, "RATE", nullptr);
  Button& notNow = k.button(*card, "Not Now Button", Anchor::bottom(), {0.0f, 30.0f}, {180.0f, 70.0f}, kBlue, "NOT NOW",
                            nullptr, 24);
  Button& dislike =
      k.button(*card, "Dislike Button", Anchor::bottom(), {-195.0f, 30.0f}, {180.0f, 70.0f}, kGrey, "NO", nullptr);
  b.bind(rateIt, g, &GameplayScript::RateUsCliShowLevelCompleteDialogcked);
  b.bind(notNow, g, &GameplayScript::NotNowClicked);
  b.bind(dislike, g, &GameplayScript::DislikeClicked);
  g.dialogs.RateUsDialogue = &rate;
  b.hud.rateNotNow = &notNow;
}

}  // namespace

// Builds the canvas and then its sections in drawing order, since later children cover earlier
// ones: read-outs, controls and dashboard first, then the mission layer, the refuelling panel and
// the dialogs. Call it once for a level, before the scripts use the fields it fills. `fonts` may
// be null, in which case the gear letters come from the patterns.
Hud buildHud(Scene& scene, SpriteLibrary& sprites, FontLibrary* fonts, GameplayScript& gameplay,
             DashBoardControls& dashboard, MobileInput& mobile) {
  // The values follow the order in which Builder declares its members, so inserting or moving a
  // member there means changing this line too. The last one is an empty Hud for the sections to
  // fill.
  Builder b{scene, UiKit(scene, sprites), gameplay, dashboard, mobile, fonts, {}};
  GameObject& canvas = scene.createObject("Canvas");
  canvas.addComponent<RectTransform>();
  auto& c = canvas.addComponent<Canvas>();
  // Positions and sizes in this file are in units of a 1280 x 720 screen, and the canvas scales
  // them to the real one. The match value lies nearer to height than to width, so on a narrower
  // screen there is less room between the left and right groups.
  c.setReferenceResolution({1280.0f, 720.0f});
  c.setMatchWidthOrHeight(0.75f);
  b.hud.canvas = &canvas;
  gameplay.hud.Canvas = &canvas;

  Transform& root = canvas.transform();
  buildTopBar(b, root);
  buildDrivingControls(b, root);
  buildDashboard(b, root);
  // Under the dialogs, so that a dialog covers what the missions show.
  b.hud.missionLayer = &b.kit.stretch(root, "Mission HUD").transform();
  // Made after the mission layer and before the dialogs, so the cash dialog covers this panel when
  // both are up.
  buildRefuelPanel(b, root);
  buildDialogs(b, root);
  // Returns a copy whose pointers refer to objects and components in the scene. They stay good
  // only as long as those exist, so nothing should use the Hud after the canvas has been
  // destroyed.
  return b.hud;
}

}  // namespace bl::content
