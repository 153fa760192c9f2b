/*
 * Drives the UI with a virtual pointer, and in two tests with SDL events through the input system,
 * and checks which handlers run and how buttons and scroll views react. Each test builds a canvas,
 * places elements round the centre of a 1280 x 720 screen, sends pointer events and runs frames
 * before it looks at the outcome. Positions given to the pointer are screen pixels with y up,
 * while SDL's mouse positions count from the top. Clicks on buttons made by the fixture's helper
 * add up in one shared counter.
 */
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl {
namespace {

using ::testing::ElementsAre;

class PointerEventsTest : public test::UiFixture {
 protected:
  // Shared by every button the helper makes, so a count of 0 says that none of them was clicked.
  int clicks = 0;

  // The Image goes on first because it is what pointers hit; the Button only reacts. The object is
  // then looked up by name, so no other live object may have that name.
  Button& button(const char* name, glm::vec2 position, glm::vec2 size = {200, 80}, GameObject* parent = nullptr) {
    imageElement(name, position, size, parent);
    GameObject& o = *engine.find(name);
    auto& b = o.addComponent<Button>();
    b.onClick.add([this] { ++clicks; });
    return b;
  }
};

TEST_F(PointerEventsTest, VirtualPointerClickReachesOnlyAReachableButton) {
  struct Case {
    const char* what;
    std::function<void(Button&)> arrange;
    int expectedClicks;
  };
  // Each arrange step runs after the button exists, so whatever it adds to the same canvas is
  // drawn later and lies on top. Images block pointers unless told otherwise, which is why Cover
  // needs no further setup.
  const Case cases[] = {
      {"visible and interactable", [](Button&) {}, 1},
      {"object hidden", [](Button& b) { b.gameObject().setActive(false); }, 0},
      {"parent hidden",
       [this](Button& b) {
         GameObject& panel = element("Panel", {0, 0}, {600, 400});
         b.transform().setParent(&panel.transform());
         panel.setActive(false);
       },
       0},
      {"not interactable", [](Button& b) { b.setInteractable(false); }, 0},
      {"button component disabled", [](Button& b) { b.setEnabled(false); }, 0},
      {"image disabled: nothing to hit", [](Button& b) { b.gameObject().getComponent<Image>()->setEnabled(false); }, 0},
      {"image not a raycast target", [](Button& b) { b.gameObject().getComponent<Image>()->setRaycastTarget(false); },
       0},
      {"covered by a panel drawn later",
       [this](Button&) {
         imageElement("Cover", {0, 0}, {900, 600});
       },
       0},
      {"under a panel that lets pointers through",
       [this](Button&) {
         imageElement("Glass", {0, 0}, {900, 600}).setRaycastTarget(false);
       },
       1},
      {"covered by a text label: labels are not targets",
       [this](Button&) {
         element("Label", {0, 0}, {900, 600}).addComponent<Text>().setText("Hi");
       },
       1},
      {"in a group that forbids interaction",
       [](Button& b) { b.gameObject().addComponent<CanvasGroup>().setInteractable(false); }, 0},
      {"in a group that does not block raycasts",
       [](Button& b) { b.gameObject().addComponent<CanvasGroup>().setBlocksRaycasts(false); }, 0},
      {"clipped away by a mask",
       [this](Button& b) {
         // The view covers x 1090 to 1190 on screen. The button keeps its place in the middle of
         // the screen when it changes parent, so the mask hides the point that is clicked.
         GameObject& view = element("View", {500, 0}, {100, 100});
         view.addComponent<RectMask>();
         b.transform().setParent(&view.transform());
       },
       0},
      {"covered by a canvas sorted above",
       [this](Button&) {
         GameObject& top = engine.activeScene().createObject("Top");
         top.addComponent<RectTransform>();
         top.addComponent<Canvas>().setSortOrder(5);
         imageElement("Curtain", {0, 0}, {1280, 720}, &top);
       },
       0},
      {"over a canvas sorted below",
       [this](Button&) {
         GameObject& low = engine.activeScene().createObject("Low");
         low.addComponent<RectTransform>();
         // Created after the button and still beneath it: between canvases the sort order decides,
         // not the order of creation.
         low.addComponent<Canvas>().setSortOrder(-5);
         imageElement("Backdrop", {0, 0}, {1280, 720}, &low);
       },
       1},
  };
  for (const Case& c : cases) {
    // Each case has to start without the objects of the one before. A Curtain left over from the
    // canvas sorted above would swallow the click in the last case.
    makeCanvas();
    clicks = 0;
    Button& b = button("Play", {0, 0});
    c.arrange(b);
    // The click goes through hit testing at the button's place on screen and does not call the
    // button directly, so anything in the way counts.
    pointer.click(b.gameObject());
    runFrames(1);
    EXPECT_EQ(clicks, c.expectedClicks) << c.what;
  }
}

TEST_F(PointerEventsTest, ClickTargetsTheButtonsScreenCentreThroughItsAnchorsAndRotation) {
  makeCanvas();
  GameObject& corner = element("Corner", {0, 0}, {300, 200});
  auto& rect = *corner.getComponent<RectTransform>();
  rect.setAnchors({1, 0}, {1, 0});  // bottom-right corner of the screen
  rect.setPivot({1, 0});
  rect.setAnchoredPosition({-20, 20});
  Button& b = button("Rotated", {0, 0}, {100, 40}, &corner);
  b.transform().setLocalEulerAngles({0, 0, 90});
  // The pivot corner is at (1260, 20) and the panel measures 300 x 200, which puts its centre at
  // (1110, 120). The button is centred there too.
  EXPECT_NEAR(rect.screenCenter().x, 1280 - 20 - 150, 1e-3f);
  EXPECT_NEAR(rect.screenCenter().y, 20 + 100, 1e-3f);
  // Turned a quarter, the 100 x 40 button is 40 wide and 100 tall on screen.
  const Rect onScreen = b.gameObject().getComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(onScreen.width, 40, 1e-3f);
  EXPECT_NEAR(onScreen.height, 100, 1e-3f);
  // The point (1110, 160) is 40 above the button's centre; unrotated, the button reaches only 20
  // up.
  pointer.clickAt({onScreen.x + 20, onScreen.y + 90});  // inside only once rotated
  runFrames(1);
  EXPECT_EQ(clicks, 1);
  // The point (1065, 120) is 45 left of the centre: within the unrotated half width of 50, beyond
  // the rotated 20.
  pointer.clickAt({onScreen.x - 25, onScreen.y + 50});  // inside the unrotated rectangle only
  runFrames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ReleasingAwayFromTheButtonOrDraggingTheListUnderItCancelsTheClick) {
  makeCanvas();
  Button& b = button("Play", {0, 0});
  pointer.press({640, 360});
  // The button spans x 540 to 740 and y 320 to 400, so the release happens well outside it.
  pointer.moveTo({900, 600});
  pointer.release();
  runFrames(1);
  EXPECT_EQ(clicks, 0) << "released away from the button";
  EXPECT_FALSE(b.isPressed());

  // A button in a scroll view: a drag scrolls the list instead of clicking.
  GameObject& view = imageElement("List", {0, -250}, {600, 150}).gameObject();
  auto& scroll = view.addComponent<ScrollRect>();
  // Without inertia the content stays where the drag leaves it, which makes the exact position at
  // the end predictable.
  scroll.setInertia(false);
  GameObject& content = element("Content", {0, 0}, {1800, 150}, &view);
  scroll.setContent(content.getComponent<RectTransform>());
  Button& card = button("Card", {-200, 0}, {150, 120}, &content);
  const glm::vec2 start = card.gameObject().getComponent<RectTransform>()->screenCenter();
  pointer.press(start);
  // A frame with the pointer down and still lets the card show as pressed before the drag takes
  // the pointer away from it.
  runFrames(1);
  EXPECT_TRUE(card.isPressed());
  pointer.moveTo(start + glm::vec2(-60, 0));
  runFrames(1);
  EXPECT_FALSE(card.isPressed()) << "the drag took the pointer";
  pointer.release();
  runFrames(1);
  EXPECT_EQ(clicks, 0);
  // The content moves the full 60: the distance covered before the drag was recognised is not
  // lost.
  EXPECT_NEAR(content.getComponent<RectTransform>()->anchoredPosition().x, -60, 1e-3f);
}

TEST_F(PointerEventsTest, PressedLookFollowsThePointerAndDisabledLookTheInteractableFlag) {
  makeCanvas();
  Button& b = button("Play", {0, 0});
  const Graphic& look = *b.gameObject().getComponent<Image>();
  pointer.press({640, 360});
  runFrames(1);
  EXPECT_EQ(look.tint(), b.looks().pressed);
  pointer.release();
  runFrames(1);
  EXPECT_EQ(look.tint(), b.looks().normal);
  EXPECT_EQ(clicks, 1);
  b.setInteractable(false);
  // No frame runs after the flag changes, so the tint has to switch at once.
  EXPECT_EQ(look.tint(), b.looks().disabled);
}

TEST_F(PointerEventsTest, EventTriggerEntriesGetDownDragAndUpWithPositions) {
  makeCanvas();
  GameObject& wheel = imageElement("Wheel", {0, 0}, {300, 300}).gameObject();
  auto& trigger = wheel.addComponent<EventTrigger>();
  std::vector<std::string> log;
  auto record = [&](const char* what) {
    // what is captured by value because it is a parameter of record and gone when the handler
    // runs; log outlives the handlers and is taken by reference.
    return [&log, what](PointerEventData& e) {
      log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(e.position.x)));
    };
  };
  trigger.addEntry(EventTriggerType::PointerDown).add(record("down"));
  trigger.addEntry(EventTriggerType::Drag).add(record("drag"));
  trigger.addEntry(EventTriggerType::PointerUp).add(record("up"));
  pointer.press({640, 360});
  pointer.moveTo({645, 360});  // within the drag threshold: no drag yet
  pointer.moveTo({700, 360});
  runFrames(1);
  pointer.moveTo({720, 380});
  // The move and the release fall into the same frame, and both must still be reported, in order
  // and with their own positions.
  pointer.release();
  runFrames(1);
  EXPECT_THAT(log, ElementsAre("down 640", "drag 700", "drag 720", "up 720"));
}

TEST_F(PointerEventsTest, HandlerOfADestroyedOwnerIsSkipped) {
  makeCanvas();
  Button& b = button("Play", {0, 0});
  GameObject& script = engine.createObject("Script");
  // A component of its own, so that the handler has an owner whose life can end before the
  // button's.
  struct Counter : Component {
    int count = 0;
    void hit() { ++count; }
  };
  auto& counter = script.addComponent<Counter>();
  // Registered together with its owner, unlike the helper's lambda; that link is what lets the
  // button tell that the handler must no longer run.
  b.onClick.add(counter, &Counter::hit);
  pointer.click(b.gameObject());
  runFrames(1);
  EXPECT_EQ(counter.count, 1);
  engine.destroy(script);
  runFrames(1);
  pointer.click(b.gameObject());
  runFrames(1);
  // Only the helper's counter is read from here on, as counter refers to a component that went
  // with its object.
  EXPECT_EQ(clicks, 2) << "the other handler still runs";
}

TEST_F(PointerEventsTest, MouseFromTheInputSystemArrivesInScreenSpaceWithYUp) {
  makeCanvas();
  button("Top", {0, 300}, {200, 80});  // near the top of the screen
  // Window positions are doubled to reach the framebuffer and then flipped: 10 from the top
  // becomes 20, and 720 - 20 = 700. That is the button's upper edge, since it spans y 620 to 700,
  // and the edge counts as inside. Unflipped, y 20 would miss it.
  input.setWindowSize({640, 360});     // a window half the framebuffer's size (a scaled display)
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 320;
  down.button.y = 10;  // window pixels from the top
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  input.handleEvent(down);
  input.handleEvent(up);
  runFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.clickTargetAt({640, 700}), engine.find("Top"));
}

TEST_F(PointerEventsTest, ScrollViewClampsItsContentAndCoastsAfterAFling) {
  makeCanvas();
  GameObject& view = imageElement("List", {0, 0}, {600, 150}).gameObject();
  view.addComponent<RectMask>();
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = element("Content", {0, 0}, {1800, 150}, &view);
  auto& contentRect = *content.getComponent<RectTransform>();
  // Anchor and pivot both on the left make x the offset of the content's left edge from the
  // view's. It may run from 0 down to 600 - 1800 = -1200.
  contentRect.setAnchors({0, 0.5f}, {0, 0.5f});
  contentRect.setPivot({0, 0.5f});
  contentRect.setAnchoredPosition({0, 0});
  scroll.setContent(&contentRect);

  pointer.press({640, 360});
  pointer.moveTo({800, 360});  // pulling right past the left edge
  runFrames(1);
  EXPECT_NEAR(contentRect.anchoredPosition().x, 0, 1e-3f) << "no gap at the left edge";
  for (int i = 1; i <= 4; ++i) {
    pointer.moveTo({800.0f - 100.0f * static_cast<float>(i), 360});
    runFrames(1);
  }
  const float released = contentRect.anchoredPosition().x;
  // Measured from the press at 640, not from the furthest point at 800, which would give -400. The
  // pull against the edge leaves no trace.
  EXPECT_NEAR(released, 400 - 640, 1e-3f) << "the content follows the finger from where it went down";
  EXPECT_LT(scroll.velocity().x, 0.0f);
  pointer.release();
  runFor(3.0);
  EXPECT_LT(contentRect.anchoredPosition().x, released - 100.0f) << "it coasts on";
  EXPECT_GE(contentRect.anchoredPosition().x, -1200.0f - 1e-3f) << "and stops where its right edge meets the view's";
  // Exactly zero: the coasting comes to a real stop and does not fade for ever.
  EXPECT_EQ(scroll.velocity(), glm::vec2(0.0f));
}

// A row of six 300-unit cards that rests with a card in place: after a slow drag on the nearest, after a flick on
// the next, and a card on for each wheel notch or arrow key, within the row.
TEST_F(PointerEventsTest, ASnappingListRestsOnACardAndStepsWithTheWheelAndTheArrowKeys) {
  makeCanvas();
  GameObject& view = imageElement("List", {0, 0}, {600, 150}).gameObject();
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = element("Content", {0, 0}, {1800, 150}, &view);
  auto& contentRect = *content.getComponent<RectTransform>();
  contentRect.setAnchors({0, 0.5f}, {0, 0.5f});
  contentRect.setPivot({0, 0.5f});
  contentRect.setAnchoredPosition({0, 0});
  scroll.setContent(&contentRect);
  // The last card rests at -1500, beyond the -1200 at which the content's right edge meets the
  // view's, so the limits must come from the snapping and not from the edges.
  scroll.setMovement(ScrollMovement::Unrestricted);
  // Six cards 300 apart rest at x = 0, -300 and so on to -1500, that is -300 times the snap index.
  scroll.setSnap(300.0f, 0.0f, 6);
  scroll.setArrowKeys(true);
  auto x = [&] { return contentRect.anchoredPosition().x; };
  // Spreads the movement evenly over the frames, 50 a frame for 400 in 8, and then waits after the
  // release until the list has settled.
  auto drag = [&](float by, int frames) {
    pointer.press({640, 360});
    for (int i = 1; i <= frames; ++i) {
      pointer.moveTo({640.0f + by * static_cast<float>(i) / static_cast<float>(frames), 360});
      runFrames(1);
    }
    runFor(0.3);  // held still: no flick
    pointer.release();
    runFor(1.0);
  };
  auto wheel = [&](float notches) {
    SDL_Event e{};
    // The mouse is first put over the list, because the wheel event sent here sets no position.
    // Halfway down the window is the middle counted from either side.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 640;
    e.motion.y = 360;
    input.handleEvent(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    input.handleEvent(e);
    runFor(1.0);
  };
  auto key = [&](SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    input.handleEvent(e);
    // A frame between down and up lets the press be seen while the key is held.
    runFrames(1);
    e.type = SDL_KEYUP;
    input.handleEvent(e);
    runFor(1.0);
  };

  // 400 / 300 = 1.33 cards, and the nearest is card 1. The next drag also ends at 1.33 and so
  // returns to the same place.
  drag(-400.0f, 8);
  EXPECT_FLOAT_EQ(x(), -300.0f) << "a slow drag of 400 rests on the nearest card, one on";
  drag(-100.0f, 8);
  EXPECT_FLOAT_EQ(x(), -300.0f) << "a short one springs back";
  // The flick ends at -420, or 1.4 cards, where the nearest would still be card 1. Only the speed
  // at release, with no pause before it, carries the list to card 2.
  pointer.press({640, 360});
  pointer.moveTo({600, 360});
  runFrames(1);
  pointer.moveTo({520, 360});
  runFrames(1);
  pointer.release();
  runFor(1.0);
  EXPECT_FLOAT_EQ(x(), -600.0f) << "a quick flick of 120 goes on to the next card";
  EXPECT_EQ(scroll.snapIndex(), 2);

  wheel(-1.0f);
  EXPECT_FLOAT_EQ(x(), -900.0f) << "a notch towards the player: the next card";
  wheel(2.0f);
  EXPECT_FLOAT_EQ(x(), -300.0f) << "two away: two back";
  // 0.4 + 0.4 = 0.8 is short of a notch; the third turn makes 1.2 and moves one card back, from
  // -300 to 0.
  wheel(0.4f);
  wheel(0.4f);
  EXPECT_FLOAT_EQ(x(), -300.0f) << "a touchpad's fractions wait for a whole notch";
  wheel(0.4f);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  key(SDL_SCANCODE_LEFT);
  EXPECT_FLOAT_EQ(x(), 0.0f) << "the first card is the end";
  // Five steps reach the last card from the first; the two presses beyond that must change
  // nothing.
  for (int i = 0; i < 7; ++i) key(SDL_SCANCODE_RIGHT);
  EXPECT_FLOAT_EQ(x(), -1500.0f) << "and the sixth the other end";
  EXPECT_EQ(scroll.snapIndex(), 5);
}

}  // namespace
}  // namespace bl
