#pragma once
// AdOverlay: the test-ads service's adverts on screen, built from UI widgets on a canvas above the game's own.
//   interstitial    a full-screen card (a test advert with a "Learn more" button) and a close button
//   rewarded video  a full-screen card with a countdown to the reward and a bar that fills over the watch time; the
//                   close button ends it early (the service then raises no completion)
//   banners         the strip across the top, the rectangle at the bottom left, while the service shows them
// The card catches every pointer event while it is up, so the game underneath cannot be pressed, in the window and
// headless alike (headless runs lay out and hit-test without drawing; the service keeps the same timings).
//
// Contract
// - create() makes the overlay a root object of the persistent scene (it survives every load) and needs the
//   UiSystem service. The overlay reads the AdService service every frame (none: it shows nothing) and mirrors its
//   state in onUpdate; presses go back to the service (closeShownAd, clickShownAd, clickBanner), which acts on them
//   at its next update.
// - The parts are named for the autopilot and tests: "AdOverlay/Card", "AdOverlay/Card/Close",
//   "AdOverlay/Card/Advert/LearnMore", "AdOverlay/Strip", "AdOverlay/Rectangle".
// - A steady frame allocates nothing: texts change only when the countdown's whole second or the card changes.
// Main thread only.

#include "platform/adservice/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace bl {

class AdOverlay : public Component {
 public:
  static constexpr int kSortOrder = 1000;  // above every canvas of the game

  // Where a banner sits: its anchor (also its pivot), offset and size, in UI units of the overlay's canvas (a
  // 1280 x 720 reference matched half by width, half by height, as the game's canvases are, so that a game canvas
  // can keep its widgets out of the slots at any aspect ratio).
  struct Slot {
    glm::vec2 anchor;
    glm::vec2 position;
    glm::vec2 size;
    // The slot in a canvas of canvasSize UI units, origin bottom-left.
    constexpr Rect in(glm::vec2 canvasSize) const {
      const glm::vec2 min = anchor * canvasSize + position - anchor * size;
      return {min.x, min.y, size.x, size.y};
    }
  };
  static constexpr Slot kStripSlot{{0.5f, 1.0f}, {0.0f, -8.0f}, {640.0f, 80.0f}};
  static constexpr Slot kRectangleSlot{{0.0f, 0.0f}, {16.0f, 16.0f}, {300.0f, 250.0f}};

  static AdOverlay& create(Engine& engine);

  void onUpdate() override;

 private:
  struct Parts {
    Handle<GameObject> card;
    Handle<GameObject> interstitial;
    Handle<GameObject> rewarded;
    Handle<Text> heading;
    Handle<Text> placement;
    Handle<Text> countdown;
    Handle<Image> progress;
    Handle<GameObject> strip;
    Handle<GameObject> rectangle;
  };

  void build();
  void showCard(const ShownAd& ad);
  void showBanners(const AdService& service);
  void clickBanner(BannerSize size);

  Parts parts_;
  // What the card shows now, so that texts are set only when it changes.
  bool cardUp_ = false;
  AdKind cardKind_ = AdKind::Interstitial;
  AdPlacement cardPlacement_ = AdPlacement::Default;
  int countdownSeconds_ = -1;
};

}  // namespace bl
