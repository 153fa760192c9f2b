/*
 * Draws test adverts over the game from the state held by AdService. create() builds all the
 * panels once and hides them; after that onUpdate reads the service each frame and shows,
 * refreshes or hides the card and the two banners to match. Presses go the other way: the buttons
 * only tell the service, and the result appears when a later update reads its state. The overlay
 * itself keeps just enough of what it last showed to avoid rewriting unchanged texts.
 */
#include "platform/adservice/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

namespace bl {

namespace {

constexpr glm::vec4 kCardScrim{0.02f, 0.03f, 0.06f, 0.94f};
constexpr glm::vec4 kAdvertFace{0.96f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kAdvertBanner{0.20f, 0.45f, 0.86f, 1.0f};
constexpr glm::vec4 kAdvertText{0.11f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kAdvertMuted{0.38f, 0.42f, 0.52f, 1.0f};

void setActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

// The small "TEST AD" chip every advert carries, so that no one mistakes it for the game.
void addTestTag(Transform& parent, glm::vec2 position) {
  const UiTheme& look = ui::theme(parent);
  ui::Panel tag = ui::createPanel(
      parent, "Tag",
      {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = position, .size = {118, 34}},
      {.colour = look.primary, .cornerRadius = look.smallCornerRadius, .shadow = false});
  // The tag lies on top of the banners, so it lets presses through to the button beneath it.
  tag.body.setRaycastTarget(false);
  ui::createText(tag.root.transform(), "Label", ui::Placement::fill(),
                 {.text = "TEST AD", .fontSize = 20, .style = FontStyle::Bold, .colour = look.textDark, .wrap = false});
}

std::string kindName(AdKind kind) { return kind == AdKind::RewardedVideo ? "Rewarded video" : "Interstitial"; }

}  // namespace

// The component has to be on the canvas object before build() runs, because build() hangs
// everything under its own transform.
AdOverlay& AdOverlay::create(Engine& engine) {
  GameObject& root = ui::createCanvas(engine.activeScene(), "AdOverlay",
                                      {.referenceResolution = {1280, 720}, .sortOrder = kSortOrder});
  // Keeps the canvas and its panels across scene loads, so one overlay can serve every scene.
  engine.dontDestroyOnLoad(root);
  auto& overlay = root.addComponent<AdOverlay>();
  overlay.build();
  return overlay;
}

void AdOverlay::build() {
  Transform& root = transform();
  const UiTheme& look = ui::theme(root);

  // Banners first: the card covers them.
  {
    ui::Panel strip = ui::createPanel(root, "Strip",
                                      {.anchorMin = kStripSlot.anchor,
                                       .anchorMax = kStripSlot.anchor,
                                       .pivot = kStripSlot.anchor,
                                       .position = kStripSlot.position,
                                       .size = kStripSlot.size},
                                      {.colour = kAdvertBanner, .cornerRadius = look.smallCornerRadius});
    addTestTag(strip.root.transform(), {14, -23});
    // The anchors stretch with the strip: 176 units narrower and shifted 72 to the right leaves
    // 160 free on the left and 16 on the right. The tag ends at 14 + 118 = 132, so the text starts
    // clear of it.
    ui::createText(
        strip.root.transform(), "Text",
        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .position = {72, 0}, .size = {-176, 0}},
        {.text = "Test banner",
         .fontSize = look.bodySize,
         .style = FontStyle::Bold,
         .alignment = TextAnchor::MiddleLeft,
         .wrap = false});
    ui::createText(
        strip.root.transform(), "Hint",
        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .position = {-10, 0}, .size = {-44, 0}},
        {.text = "tap it to try a click",
         .fontSize = look.smallSize,
         .colour = glm::vec4(1.0f, 1.0f, 1.0f, 0.8f),
         .alignment = TextAnchor::MiddleRight,
         .wrap = false});
    auto& press = strip.root.addComponent<Button>();
    press.setTargetGraphic(&strip.body);
    press.onClick.add(*this, [this] { clickBanner(BannerSize::Strip); });
    // Hidden until showBanners finds a shown banner of this size.
    strip.root.setActive(false);
    parts_.strip = strip.root;
  }
  {
    ui::Panel rectangle = ui::createPanel(root, "Rectangle",
                                          {.anchorMin = kRectangleSlot.anchor,
                                           .anchorMax = kRectangleSlot.anchor,
                                           .pivot = kRectangleSlot.anchor,
                                           .position = kRectangleSlot.position,
                                           .size = kRectangleSlot.size},
                                          {.colour = kAdvertFace, .cornerRadius = look.smallCornerRadius});
    addTestTag(rectangle.root.transform(), {14, -14});
    ui::createText(
        rectangle.root.transform(), "Heading",
        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 10}, .size = {-36, -100}},
        {.text = "Test advert", .fontSize = look.headingSize, .style = FontStyle::Bold, .colour = kAdvertBanner});
    ui::createText(
        rectangle.root.transform(), "Size",
        {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 18}, .size = {-36, 40}},
        {.text = "Rectangle banner", .fontSize = look.smallSize, .colour = kAdvertMuted});
    auto& press = rectangle.root.addComponent<Button>();
    press.setTargetGraphic(&rectangle.body);
    press.onClick.add(*this, [this] { clickBanner(BannerSize::Rectangle); });
    rectangle.root.setActive(false);
    parts_.rectangle = rectangle.root;
  }

  // The card: a scrim over everything that takes every press, the advert in the middle, the close button.
  Image& scrim = ui::createImage(root, "Card", ui::Placement::fill(), nullptr, kCardScrim);
  GameObject& card = scrim.gameObject();
  parts_.card = card;

  // On the 1280 by 720 reference canvas this leaves 210 units free at each side and 110 above and
  // below.
  ui::Panel advert = ui::createPanel(card.transform(), "Advert", {.size = {860, 500}}, {.colour = kAdvertFace});
  Transform& face = advert.root.transform();
  addTestTag(face, {28, -28});
  parts_.heading = ui::createText(
      face, "Heading",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -80}, .size = {-80, 60}},
      {.text = "Test advert", .fontSize = look.titleSize, .style = FontStyle::Bold, .colour = kAdvertText});
  // Left empty here; showCard writes the kind and placement when the card goes up.
  parts_.placement = ui::createText(
      face, "Placement",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -146}, .size = {-80, 36}},
      {.text = "", .fontSize = look.smallSize, .colour = kAdvertMuted});

  // The interstitial and rewarded groups fill the same face, so only one may be active at a time;
  // showCard chooses it by the advert's kind.
  GameObject& interstitial = ui::createElement(face, "Interstitial", ui::Placement::fill());
  ui::createText(interstitial.transform(), "Body",
                 {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .position = {0, 0}, .size = {-120, 110}},
                 {.text = "This card stands in for an advert between two screens. Nothing is loaded from the "
                          "network and nothing about you is sent anywhere.",
                  .fontSize = look.bodySize,
                  .colour = kAdvertText});
  Button& learnMore = ui::createButton(interstitial.transform(), "LearnMore",
                                       {.anchorMin = {0.5f, 0},
                                        .anchorMax = {0.5f, 0},
                                        .pivot = {0.5f, 0},
                                        .position = {0, 44},
                                        .size = {300, look.buttonHeight}},
                                       {.label = "Learn more", .colour = kAdvertBanner, .labelColour = look.text});
  // The service is looked up at the press rather than captured, so a press without a service does
  // nothing.
  learnMore.onClick.add(*this, [this] {
    if (AdService* service = engine().services().get<AdService>()) service->clickShownAd();
  });
  parts_.interstitial = interstitial;

  GameObject& rewarded = ui::createElement(face, "Rewarded", ui::Placement::fill());
  parts_.countdown =
      ui::createText(rewarded.transform(), "Countdown",
                     {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .position = {0, 20}, .size = {-120, 60}},
                     {.text = "", .fontSize = look.headingSize + 4, .style = FontStyle::Bold, .colour = kAdvertText});
  // Starts empty and is filled by showCard from the elapsed share of the advert.
  parts_.progress = ui::createGauge(
      rewarded.transform(), "Progress",
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 150}, .size = {600, 28}},
      {.amount = 0.0f, .fill = kAdvertBanner, .track = glm::vec4(0.83f, 0.86f, 0.92f, 1.0f)});
  ui::createText(
      rewarded.transform(), "Hint",
      {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 50}, .size = {-120, 40}},
      {.text = "Watch to the end for the reward. Closing it now gives none.",
       .fontSize = look.smallSize,
       .colour = kAdvertMuted});
  parts_.rewarded = rewarded;

  // A child of the card, not of the advert, so it sits in the screen's corner and serves both
  // kinds. A corner radius of 38 on a 76 unit square makes it round.
  Button& close = ui::createButton(
      card.transform(), "Close",
      {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-24, -24}, .size = {76, 76}},
      {.label = look.closeIcon ? "" : "X",
       .colour = look.panelRaised,
       .labelColour = look.text,
       .icon = look.closeIcon,
       .cornerRadius = 38});
  // The card is not hidden here: it comes down in onUpdate once the service no longer reports a
  // shown advert.
  close.onClick.add(*this, [this] {
    if (AdService* service = engine().services().get<AdService>()) service->closeShownAd();
  });

  // The two groups inside keep their own active flags, which showCard sets each time it raises the
  // card.
  card.setActive(false);
}

void AdOverlay::onUpdate() {
  const AdService* service = engine().services().get<AdService>();
  // Points at the service's own optional, so nothing is copied each frame; null stands for no
  // service and is treated like no advert.
  const std::optional<ShownAd>* shown = service != nullptr ? &service->shownAd() : nullptr;
  if (shown != nullptr && shown->has_value()) {
    showCard(**shown);
  } else if (cardUp_) {
    // Cleared so that the next advert counts as new even if its kind and placement are the same.
    cardUp_ = false;
    setActive(parts_.card, false);
  }
  // Without a service the banners keep the state they last had, whereas the card is taken down
  // above.
  if (service != nullptr) showBanners(*service);
}

// Called every frame while an advert is shown. The first part runs only when the card goes up or
// its advert changes; the rest keeps a rewarded video's gauge and countdown moving.
void AdOverlay::showCard(const ShownAd& ad) {
  const bool rewarded = ad.kind == AdKind::RewardedVideo;
  if (!cardUp_ || ad.kind != cardKind_ || ad.placement != cardPlacement_) {
    cardUp_ = true;
    cardKind_ = ad.kind;
    cardPlacement_ = ad.placement;
    // No real countdown value is negative, so -1 forces the countdown text to be written on this
    // call.
    countdownSeconds_ = -1;
    setActive(parts_.card, true);
    setActive(parts_.interstitial, !rewarded);
    setActive(parts_.rewarded, rewarded);
    if (Text* heading = parts_.heading.get()) heading->setText(rewarded ? "Rewarded video" : "Test advert");
    if (Text* placement = parts_.placement.get()) {
      placement->setText(kindName(ad.kind) + " at the " + placementName(ad.placement) + " placement");
    }
  }
  if (!rewarded) return;
  // The floor keeps an advert of zero length from dividing by zero in the gauge.
  const float length = std::max(ad.lengthSeconds, 1e-3f);
  if (Image* progress = parts_.progress.get()) progress->setFillAmount(ad.elapsedSeconds / length);
  // Rounds up, so the text reaches 0 only at the end: 15 s long with 12.2 s elapsed gives 3. The
  // small subtraction stops float residue from adding a second, as 2.00005 s left still shows 2,
  // and max() holds an overrun at 0.
  const int secondsLeft = std::max(0, static_cast<int>(std::ceil(ad.lengthSeconds - ad.elapsedSeconds - 1e-4f)));
  // The text changes once a second at most in normal play, so most frames skip the write.
  if (secondsLeft != countdownSeconds_) {
    countdownSeconds_ = secondsLeft;
    if (Text* countdown = parts_.countdown.get()) {
      // Short enough for the small-string buffer: no allocation.
      countdown->setText(secondsLeft > 0 ? "Reward in " + std::to_string(secondsLeft) + " s" : "Reward earned");
    }
  }
}

// Works out both panels afresh from the full list, so a banner that is hidden or gone from the
// list disappears without any event.
void AdOverlay::showBanners(const AdService& service) {
  bool strip = false;
  bool rectangle = false;
  // There is one panel per size: several shown banners of the same size share it, and it stays
  // until none of them is shown.
  for (const BannerState& banner : service.banners()) {
    if (!banner.shown) continue;
    (banner.size == BannerSize::Strip ? strip : rectangle) = true;
  }
  setActive(parts_.strip, strip);
  setActive(parts_.rectangle, rectangle);
}

// A panel knows only its size, so the press is matched to a banner here.
void AdOverlay::clickBanner(BannerSize size) {
  AdService* service = engine().services().get<AdService>();
  if (service == nullptr) return;
  for (const BannerState& banner : service->banners()) {
    // The first shown banner of that size takes the click, and the return keeps one press from
    // counting for several.
    if (banner.shown && banner.size == size) {
      service->clickBanner(banner.view);
      return;
    }
  }
}

}  // namespace bl
