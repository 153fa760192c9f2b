/*
 * Builds a single-canvas showcase of the UI widgets, then animates it and answers its buttons.
 * build() creates the canvas and a script object carrying the UiDemo component and its sounds,
 * then lets one helper per screen area add the widgets. The component has to exist before those
 * helpers run, because they bind button handlers to it and store in its fields the widgets it
 * changes later. From then on UiDemo works through those fields alone, and skips one that has
 * become null.
 */
#include "content/demo/UiDemoScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "content/ui/GameIcons.h"
#include "content/ui/GameTheme.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace bl::content {

namespace {

using ui::Placement;

constexpr glm::vec4 kSky{0.42f, 0.68f, 0.90f, 1.0f};
constexpr glm::vec4 kGrass{0.36f, 0.66f, 0.34f, 1.0f};
constexpr glm::vec4 kAsphalt{0.17f, 0.18f, 0.21f, 1.0f};

// Top-left anchored placement: x right and y down from the parent's top-left corner, like a page.
Placement topLeft(glm::vec2 at, glm::vec2 size) {
  // Anchor and pivot are both the parent's top-left corner, and the layout's y axis points up,
  // hence the minus sign: at {26, 72} becomes position {26, -72}.
  return {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {at.x, -at.y}, .size = size};
}

// Without a clip library the source is still created, only with no clip, so callers can set it up
// and keep its address either way.
AudioSource& addSound(GameObject& holder, const ClipLibrary* clips, std::string_view clip, float volume) {
  auto& source = holder.addComponent<AudioSource>();
  if (clips != nullptr) source.setClip(clips->clip(clip));
  source.setVolume(volume);
  return source;
}

// Each image here opts out of raycasts, so the scenery cannot become the click target in place of
// a control.
void buildBackdrop(Transform& canvas) {
  ui::createImage(canvas, "Sky", Placement::fill(), nullptr, kSky).setRaycastTarget(false);
  // With the anchors stretched from 0 to 1 across the parent, size.x is added to the parent's
  // width: 0 means full width, while 96 is a plain height.
  const Placement ground{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 96}};
  ui::createImage(canvas, "Grass", ground, nullptr, kGrass).setRaycastTarget(false);
  const Placement road{
      .anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 14}, .size = {0, 56}};
  Image& asphalt = ui::createImage(canvas, "Road", road, nullptr, kAsphalt);
  asphalt.setRaycastTarget(false);
  // Marks 48 wide every 96 units leave gaps as long as the marks. They run from x = 20 to x = 20 +
  // 96 * 13 = 1268, and as children of the road they move with it.
  for (int i = 0; i < 14; ++i) {
    const Placement dash{.anchorMin = {0, 0.5f},
                         .anchorMax = {0, 0.5f},
                         .position = {20.0f + 96.0f * static_cast<float>(i), 0},
                         .size = {48, 6}};
    ui::createImage(asphalt.transform(), "Lane mark", dash, nullptr, glm::vec4(0.95f, 0.95f, 0.92f, 1.0f))
        .setRaycastTarget(false);
  }
}

void buildHeader(Transform& canvas) {
  const Placement bar{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 84}};
  ui::Panel header = ui::createPanel(canvas, "Header", bar, {.cornerRadius = 1, .shadow = true});
  Transform& h = header.root.transform();
  createIcon(h, "Logo", topLeft({28, 14}, {56, 56}), Icon::SteeringWheel, palette::kPrimary);
  ui::createText(h, "Title", topLeft({100, 8}, {400, 50}),
                 {.text = "Busline",
                  .fontSize = palette::kTitleSize,
                  .style = FontStyle::Bold,
                  .alignment = TextAnchor::MiddleLeft,
                  .wrap = false});
  ui::createText(h, "Subtitle", topLeft({102, 52}, {400, 28}),
                 {.text = "Interface demo",
                  .fontSize = palette::kSmallSize,
                  .colour = palette::kTextMuted,
                  .alignment = TextAnchor::UpperLeft,
                  .wrap = false});
  // Anchor and pivot are both the middle of the right edge, so -28 is the margin kept there
  // whatever the header's width.
  const Placement cash{
      .anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-28, 0}, .size = {230, 56}};
  ui::Panel wallet = ui::createPanel(h, "Cash", cash, {.colour = palette::kPanelRaised, .shadow = false});
  createIcon(
      wallet.root.transform(), "Coin",
      {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {12, 0}, .size = {36, 36}},
      Icon::Coin, palette::kPrimary);
  ui::createText(wallet.root.transform(), "Amount", Placement::fill(12),
                 {.text = "12,500",
                  .fontSize = palette::kHeadingSize,
                  .style = FontStyle::Bold,
                  .alignment = TextAnchor::MiddleRight,
                  .wrap = false});
}

// Shared by the three panels so that their edges line up: they start 20 below the 84-high header
// and end at 104 + 380 = 484 from the top.
constexpr float kPanelTop = 104.0f;
constexpr float kPanelHeight = 380.0f;

// Rows are 76 apart and buttons 64 high, which leaves 12 between them. Row 3, the last one used,
// starts at 66 + 3 * 76 = 294 and ends at 358, within the panel's 380; a fifth row would not fit.
Button& stackedButton(Transform& parent, const char* name, int row, ui::ButtonSettings settings) {
  constexpr float kFirst = 66.0f;
  constexpr float kStep = 76.0f;
  const Placement at{.anchorMin = {0.5f, 1},
                     .anchorMax = {0.5f, 1},
                     .pivot = {0.5f, 1},
                     .position = {0, -(kFirst + kStep * static_cast<float>(row))},
                     .size = {290, 64}};
  return ui::createButton(parent, name, at, std::move(settings));
}

void buildControls(Transform& canvas, UiDemo& demo) {
  ui::Panel panel = ui::createPanel(canvas, "Controls", topLeft({36, kPanelTop}, {340, kPanelHeight}));
  Transform& p = panel.root.transform();
  ui::createText(p, "Heading", topLeft({26, 14}, {290, 44}),
                 {.text = "Controls",
                  .fontSize = palette::kHeadingSize,
                  .style = FontStyle::Bold,
                  .alignment = TextAnchor::MiddleLeft});
  stackedButton(p, "Play", 0, {.label = "Play", .icon = gameIcon(p, Icon::Play)})
      .onClick.add(demo, &UiDemo::PlayButtonClicked);
  stackedButton(p, "Settings", 1,
                {.label = "Settings",
                 .colour = palette::kSecondary,
                 .labelColour = palette::kText,
                 .icon = gameIcon(p, Icon::Settings)})
      .onClick.add(demo, &UiDemo::SettingsButtonClicked);
  Button& locked = stackedButton(p, "Locked", 2,
                                 {.label = "Locked",
                                  .colour = palette::kPanelRaised,
                                  .labelColour = palette::kText,
                                  .icon = gameIcon(p, Icon::Lock)});
  locked.setInteractable(false);
  locked.onClick.add(demo, &UiDemo::SettingsButtonClicked);  // never runs: the button is not interactable
  stackedButton(p, "Toggle panel", 3,
                {.label = "Mission",
                 .colour = palette::kSuccess,
                 .labelColour = palette::kText,
                 .icon = gameIcon(p, Icon::ArrowRight)})
      .onClick.add(demo, &UiDemo::TogglePanelClicked);
}

void buildGauges(Transform& canvas, UiDemo& demo) {
  // The Controls panel ends at 36 + 340 = 376, so this one starts 24 to its right.
  ui::Panel panel = ui::createPanel(canvas, "Gauges", topLeft({400, kPanelTop}, {400, kPanelHeight}));
  Transform& p = panel.root.transform();
  ui::createText(p, "Heading", topLeft({26, 14}, {340, 44}),
                 {.text = "Gauges",
                  .fontSize = palette::kHeadingSize,
                  .style = FontStyle::Bold,
                  .alignment = TextAnchor::MiddleLeft});
  ui::createText(p, "Fuel label", topLeft({26, 72}, {200, 38}),
                 {.text = "Fuel", .alignment = TextAnchor::MiddleLeft, .wrap = false});
  demo.fuelText = &ui::createText(p, "Fuel value", topLeft({214, 72}, {160, 38}),
                                  {.text = "50%", .style = FontStyle::Bold, .alignment = TextAnchor::MiddleRight});
  // The gauge's fill amount is the only store of the fuel level. The "50%" above merely matches
  // the starting amount; refreshFuel() rewrites that text from the gauge at the start and after a
  // fuel press.
  demo.fuelGauge =
      &ui::createGauge(p, "Fuel gauge", topLeft({26, 116}, {348, 30}), {.amount = 0.5f, .fill = palette::kWarning});
  // The return type has to be spelled out: a deduced one would drop the reference, and the
  // handlers added below must go to the button in the panel, not to a copy.
  const auto small = [&](const char* name, float x, const char* label) -> Button& {
    return ui::createButton(p, name, topLeft({x, 164}, {80, 64}),
                            {.label = label,
                             .colour = palette::kPanelRaised,
                             .labelColour = palette::kText,
                             .fontSize = palette::kHeadingSize});
  };
  small("Fuel down", 26, "\u2212").onClick.add(demo, &UiDemo::FuelDownClicked);
  small("Fuel up", 118, "+").onClick.add(demo, &UiDemo::FuelUpClicked);

  // The bay gauge: a ring with a radial fill over it, like a stop being held.
  SpriteLibrary& sprites = canvas.gameObject().engine().services().require<UiSystem>().sprites();
  // Track and gauge share this placement and the same ring sprite, so the coloured fill lies
  // exactly over the grey ring.
  const Placement dial = topLeft({246, 160}, {128, 128});
  ui::createImage(p, "Bay track", dial, sprites.ring(30), palette::kTrack).setRaycastTarget(false);
  demo.bayGauge = &ui::createImage(p, "Bay gauge", dial, sprites.ring(30), palette::kSuccess);
  // These three settings make the ring fill around its centre starting from the top; onUpdate()
  // then only has to set the amount.
  demo.bayGauge->setType(ImageType::Filled);
  demo.bayGauge->setFillMethod(FillMethod::Radial360);
  demo.bayGauge->setFillOrigin(FillOrigin::Top);
  demo.bayGauge->setRaycastTarget(false);
  // A child of the gauge that fills it, so the label stays inside the ring if the dial is moved or
  // resized.
  demo.bayText = &ui::createText(demo.bayGauge->transform(), "Bay value", Placement::fill(),
                                 {.text = "0%", .fontSize = palette::kSmallSize, .style = FontStyle::Bold});

  demo.status = &ui::createText(p, "Status", topLeft({26, 300}, {348, 70}),
                                {.text = "Tap a button. The grey one is locked and does nothing.",
                                 .fontSize = palette::kSmallSize,
                                 .colour = palette::kTextMuted,
                                 .alignment = TextAnchor::UpperLeft});
}

void buildMission(Transform& canvas, UiDemo& demo) {
  // Hung from the top right corner and created at the hidden x, so the panel is out of place until
  // onStart() slides it in. slidePanel() changes x only, so the y given here is kept.
  const Placement at{.anchorMin = {1, 1},
                     .anchorMax = {1, 1},
                     .pivot = {1, 1},
                     .position = {UiDemo::kPanelHiddenX, -kPanelTop},
                     .size = {420, kPanelHeight}};
  ui::Panel panel = ui::createPanel(canvas, "Mission", at, {.colour = glm::vec4(0.98f, 0.97f, 0.93f, 1.0f)});
  Transform& p = panel.root.transform();
  ui::createText(p, "Heading", topLeft({26, 14}, {368, 44}),
                 {.text = "Level 3: School run",
                  .fontSize = palette::kHeadingSize,
                  .style = FontStyle::Bold,
                  .colour = palette::kTextDark,
                  .alignment = TextAnchor::MiddleLeft,
                  .wrap = false});
  ui::createText(p, "Story", topLeft({26, 70}, {368, 240}),
                 {.text = "Pick up the children at the stop by the park, then drop them at the school gate before "
                          "the bell rings. Stop fully inside each bay until its gauge fills. Mind the zebra "
                          "crossings \u2014 and the caf\u00e9\u2019s delivery van.",
                  .colour = palette::kTextDark,
                  .alignment = TextAnchor::UpperLeft});
  // Two stars are lit and the third is grey. They sit at x = 26, 78 and 130, so the last ends at
  // 174, clear of the reward text at 190.
  for (int i = 0; i < 3; ++i) {
    createIcon(p, "Star", topLeft({26.0f + 52.0f * static_cast<float>(i), 318}, {44, 44}), Icon::Star,
               i < 2 ? palette::kPrimary : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
  }
  ui::createText(p, "Reward", topLeft({190, 318}, {204, 44}),
                 {.text = "+300",
                  .fontSize = palette::kHeadingSize,
                  .style = FontStyle::Bold,
                  .colour = palette::kSuccess,
                  .alignment = TextAnchor::MiddleRight,
                  .wrap = false});
  // The handle slidePanel() moves; while it is empty the slide does nothing but record the wanted
  // state.
  demo.missionPanel = panel.root.getComponent<RectTransform>();
}

void buildLevelStrip(Transform& canvas) {
  // The width is the canvas less 72, which with the centred pivot leaves 36 on either side, in
  // line with the Controls panel's left edge. The strip's bottom is 10 above the 96-high grass.
  const Placement at{
      .anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 106}, .size = {-72, 112}};
  Image& view = ui::createImage(canvas, "Levels", at, nullptr, glm::vec4(0, 0, 0, 0.18f));
  // The mask clips the cards to this view, and the ScrollRect on the same object moves the content
  // beneath it. The mask is needed because the row of cards is 1982 wide.
  view.gameObject().addComponent<RectMask>();
  auto& scroll = view.gameObject().addComponent<ScrollRect>();
  constexpr int kLevels = 12;
  constexpr float kCard = 150.0f;
  constexpr float kGap = 14.0f;
  // One gap in front, then a card and a gap per level: 14 + (150 + 14) * 12 = 1982. The row
  // therefore ends with the same margin as it starts with. Level 2's card, by the same sum, begins
  // at 14 + 164 = 178.
  const Placement contentAt{
      .anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {kGap + (kCard + kGap) * kLevels, 0}};
  GameObject& content = ui::createElement(view.transform(), "Content", contentAt);
  scroll.setContent(content.getComponent<RectTransform>());
  for (int level = 1; level <= kLevels; ++level) {
    // Decides the card's look and its behaviour together: levels 1 to 3 are bright and can be
    // pressed, while 4 to 12 are muted, show a lock and are not interactable.
    const bool open = level <= 3;
    const Placement card{.anchorMin = {0, 0.5f},
                         .anchorMax = {0, 0.5f},
                         .pivot = {0, 0.5f},
                         .position = {kGap + (kCard + kGap) * static_cast<float>(level - 1), 0},
                         .size = {kCard, 90}};
    Button& b = ui::createButton(content.transform(), "Level " + std::to_string(level), card,
                                 {.label = std::to_string(level),
                                  .colour = open ? palette::kPrimary : palette::kPanelRaised,
                                  .labelColour = open ? palette::kTextDark : palette::kTextMuted,
                                  .fontSize = palette::kHeadingSize,
                                  .icon = open ? nullptr : gameIcon(content.transform(), Icon::Lock)});
    b.setInteractable(open);
  }
}

Status build(Scene& scene) {
  useGameTheme(scene.engine());
  Engine& engine = scene.engine();
  // Tested before this function creates its first object, so a failed build does not leave half a
  // scene behind. The clip library below is optional by contrast: without it the demo is silent.
  if (engine.services().get<UiSystem>() == nullptr) return fail("the UI demo needs the UiSystem service");
  const ClipLibrary* clips = engine.services().get<ClipLibrary>();

  GameObject& canvasObject = ui::createCanvas(scene, "Canvas");
  GameObject& script = scene.createObject("Demo");
  script.addComponent<AudioListener>();
  auto& demo = script.addComponent<UiDemo>();
  // The sources are components of the script object, and the demo keeps only handles to them, so
  // the handlers check each before playing.
  demo.clickSound = &addSound(script, clips, ClipLibrary::kButtonClick, 0.8f);
  demo.jingleSound = &addSound(script, clips, ClipLibrary::kLevelComplete, 0.7f);
  demo.coinSound = &addSound(script, clips, ClipLibrary::kCoinTick, 0.7f);
  AudioSource& music = addSound(script, clips, ClipLibrary::kMenuMusic, 0.25f);
  // Set here, but playback waits for onStart().
  music.loop = true;
  demo.music = &music;

  Transform& canvas = canvasObject.transform();
  buildBackdrop(canvas);
  buildHeader(canvas);
  buildControls(canvas, demo);
  buildGauges(canvas, demo);
  buildMission(canvas, demo);
  buildLevelStrip(canvas);
  return {};
}

}  // namespace

void registerUiDemoScene(Engine& engine) { engine.scenes().registerScene({std::string(kUiDemoScene), -1, build}); }

// The fuel text is brought in line with the gauge first, and the mission panel comes in after a
// short delay.
void UiDemo::onStart() {
  refreshFuel();
  if (AudioSource* m = music.get()) m->play();
  slidePanel(true, 0.3f);
}

void UiDemo::onUpdate() {
  // The bay gauge rises as if the bus stood in a bay, and starts again once full.
  bay_ += kBayRisePerSecond * time().unscaledDeltaTime();
  // The value runs on to 1.2 while the shown amount stops at 1, so the full ring and its "Go!"
  // hold for about the last sixth of each round.
  if (bay_ > 1.2f) bay_ = 0.0f;
  const float shown = std::min(bay_, 1.0f);
  if (Image* gauge = bayGauge.get()) gauge->setFillAmount(shown);
  if (Text* text = bayText.get()) {
    // Formatted on the stack: the label allocates only when its text really changes.
    char label[8] = "Go!";
    if (shown < 1.0f) {
      // One byte is kept back for the percent sign. Below 1 the cast cuts downwards, so 0.999
      // reads "99%" and the label does not reach 100 before "Go!". to_chars writes no terminator,
      // which is why the text is passed on with its length.
      char* end = std::to_chars(label, label + sizeof(label) - 1, static_cast<int>(shown * 100.0f)).ptr;
      *end++ = '%';
      text->setText(std::string_view(label, static_cast<std::size_t>(end - label)));
    } else {
      text->setText(label);
    }
  }
}

void UiDemo::say(std::string_view text) {
  if (Text* s = status.get()) s->setText(text);
}

void UiDemo::click() {
  if (AudioSource* s = clickSound.get()) s->play();
}

void UiDemo::PlayButtonClicked() {
  click();
  ++presses_;
  if (AudioSource* s = jingleSound.get()) s->play();
  say("Play pressed " + std::to_string(presses_) + (presses_ == 1 ? " time." : " times."));
}

void UiDemo::SettingsButtonClicked() {
  click();
  say("Settings pressed.");
}

void UiDemo::FuelUpClicked() {
  click();
  // The new level is worked out from what the gauge holds now, and refreshFuel() reads it back
  // afterwards, so the text shows the amount the gauge really took, including any limit it
  // applies.
  if (Image* g = fuelGauge.get()) g->setFillAmount(g->fillAmount() + kFuelStep);
  if (AudioSource* s = coinSound.get()) s->play();
  refreshFuel();
}

void UiDemo::FuelDownClicked() {
  click();
  if (Image* g = fuelGauge.get()) g->setFillAmount(g->fillAmount() - kFuelStep);
  refreshFuel();
}

void UiDemo::TogglePanelClicked() {
  click();
  // Has to come before the message: slidePanel() updates panelShown_, and the text is chosen from
  // the new value.
  slidePanel(!panelShown_, 0.0f);
  say(panelShown_ ? "The mission slides in." : "The mission slides out.");
}

void UiDemo::refreshFuel() {
  const Image* g = fuelGauge.get();
  if (g == nullptr) return;
  // Rounded rather than cut off, because repeated float steps can land just below a whole percent
  // and would then show one too low.
  if (Text* t = fuelText.get())
    t->setText(std::to_string(static_cast<int>(std::lround(g->fillAmount() * 100.0f))) + "%");
}

void UiDemo::slidePanel(bool shown, float delaySeconds) {
  // Recorded before the early returns, so the toggle keeps alternating even when there is no panel
  // to move.
  panelShown_ = shown;
  RectTransform* panel = missionPanel.get();
  if (panel == nullptr) return;
  const glm::vec2 end{shown ? kPanelShownX : kPanelHiddenX, panel->anchoredPosition().y};
  auto* tweens = engine().services().get<TweenSystem>();
  // Without a tween service the panel jumps straight to its end position, and the delay is
  // ignored.
  if (tweens == nullptr) {
    panel->setAnchoredPosition(end);
    return;
  }
  // Ends a slide still under way; otherwise two tweens would write the position at once when the
  // button is pressed twice within 0.7 s. The new slide sets out from wherever the panel has got
  // to.
  tweens->killTweensOf(*panel);
  // Coming in, OutBack runs slightly past the end and settles back; going out, InCubic starts
  // slowly and speeds up. Unscaled time lets the panel move even while the game's time is stopped.
  tweens
      ->to<glm::vec2>(
          panel, [panel] { return panel->anchoredPosition(); },
          [panel](const glm::vec2& p) { panel->setAnchoredPosition(p); }, end, 0.7f)
      .setEase(shown ? Ease::OutBack : Ease::InCubic)
      .setDelay(delaySeconds)
      .setUpdate(UpdateMode::Unscaled);
}

}  // namespace bl::content
