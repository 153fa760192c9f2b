// The UI tween components on the engine's fixed frames: what each sets up on activation, loops that never end,
// unscaled against scaled time at time scale 0, the camera's loop of cuts, a path's timeline and flying coins.

#include "menus/CurrencyTweener.h"
#include "menus/CutsceneTweener.h"
#include "menus/PathTweener.h"
#include "menus/ScaleTween.h"
#include "menus/TweenManager.h"
#include "menus/TweenManager3D.h"
#include "menus/btnShine.h"
#include "tests/menus/MenuFixture.h"

namespace bl::test {
namespace {

// The components start when their object is activated, so the tests build it inactive, set the
// fields and then activate it. Frames run at 60 a second: 360 frames are six seconds.
class TweenComponentsTest : public MenuFixture {
 protected:
  Scene* s = nullptr;

  void SetUp() override {
    s = &scene([](Scene&) {});
  }

  // An inactive UI element at (10, 50) with the component T; activate it to start.
  template <class T>
  T& element(GameObject*& out) {
    out = &object(*s, "Element");
    // Deactivated before the component is added, so that the caller can still change its fields
    // before the first activation reads them.
    out->setActive(false);
    out->getComponent<RectTransform>()->setAnchoredPosition({10.0f, 50.0f});
    return out->addComponent<T>();
  }
  static glm::vec2 at(const GameObject& o) { return o.getComponent<RectTransform>()->anchoredPosition(); }
};

TEST_F(TweenComponentsTest, TweenManagerDefaultsHoldTheElementAtYZeroForASecond) {
  GameObject* e = nullptr;
  element<TweenManager>(e);
  e->setActive(true);
  EXPECT_EQ(at(*e), glm::vec2(10.0f, 0.0f));
  // Six steps of 0.2 s reach 1.2 s, past the end of the one-second move, so a jump at its end
  // would show too.
  for (int i = 0; i < 6; ++i) {
    runFor(0.2);
    EXPECT_EQ(at(*e), glm::vec2(10.0f, 0.0f));
  }
}

TEST_F(TweenComponentsTest, TweenManagerPopsInFromDoubleSizeThenShakes) {
  GameObject* e = nullptr;
  auto& tween = element<TweenManager>(e);
  tween.isPosition = false;
  tween.isScale = true;
  tween.isShake = true;
  tween.strength = 20.0f;
  tween.shakeDuration = 0.5f;
  e->setActive(true);
  EXPECT_EQ(e->transform().localScale(), glm::vec3(2.0f));
  // Halfway through the one-second pop the scale must lie strictly between 2 and 1. At 1.1 s it
  // has arrived, and the shake has begun.
  runFor(0.5);
  EXPECT_GT(e->transform().localScale().x, 1.0f);
  EXPECT_LT(e->transform().localScale().x, 2.0f);
  runFor(0.6);
  EXPECT_NEAR(e->transform().localScale().x, 1.0f, 1e-4);
  // A single shake frame may happen to lie close to the rest position, so one clear offset among
  // 20 frames is enough. They span a third of a second, which fits into the 0.5 s shake.
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    runFrames(1);
    moved = moved || glm::distance(at(*e), glm::vec2(10.0f, 50.0f)) > 1.0f;
  }
  EXPECT_TRUE(moved);
  runFor(0.5);
  EXPECT_NEAR(glm::distance(at(*e), glm::vec2(10.0f, 50.0f)), 0.0f, 1e-3);  // the shake ends where it began
}

TEST_F(TweenComponentsTest, AnEndlessYoyoScalePulsesAndNeverShakes) {
  GameObject* e = nullptr;
  auto& tween = element<TweenManager>(e);
  tween.isPosition = false;
  tween.isScale = true;
  tween.isScaleLoop = true;
  tween.isShake = true;
  tween.strength = 50.0f;
  tween.shakeDuration = 0.2f;
  e->setActive(true);
  // The limits start at the wrong ends, the smallest at 2 and the largest at 0, so that the
  // readings themselves have to move them to 1 and 2.
  float smallest = 2.0f;
  float largest = 0.0f;
  // One pulse goes from 2 to 1 in a second and back in the next. Six seconds are three such pairs,
  // so the last frame is at 2 again.
  for (int i = 0; i < 360; ++i) {
    runFrames(1);
    smallest = std::min(smallest, e->transform().localScale().x);
    largest = std::max(largest, e->transform().localScale().x);
    // The shake waits for the end of the scale tween, which an endless loop never reaches. With a
    // strength of 50 it could hardly be missed.
    ASSERT_EQ(at(*e), glm::vec2(10.0f, 50.0f));
  }
  EXPECT_NEAR(smallest, 1.0f, 0.01f);
  EXPECT_NEAR(largest, 2.0f, 0.01f);
  EXPECT_NEAR(e->transform().localScale().x, 2.0f, 0.01f);  // six seconds: back at the start of a yoyo pair
}

TEST_F(TweenComponentsTest, LoopedChildFadesBlinkWhileTextsFadeOnce) {
  GameObject* e = nullptr;
  auto& tween = element<TweenManager>(e);
  tween.isPosition = false;
  tween.isFade = true;
  tween.isLoop = true;
  Image& own = e->addComponent<Image>();
  Image& child = image(*s, "Icon", e);
  Text& label = text(*s, "Label", e);
  e->setActive(true);
  EXPECT_FLOAT_EQ(child.opacity(), 1.0f);
  // At 1.5 s the image has faded to 0 and is about halfway back, while the text has stayed at 0.
  runFor(1.5);
  EXPECT_GT(child.opacity(), 0.2f);  // on its way back (yoyo)
  EXPECT_FLOAT_EQ(label.opacity(), 0.0f);
  // At 4.5 s the image is in its fifth one-second leg, which runs from 1 down to 0 again.
  runFor(3.0);
  EXPECT_FLOAT_EQ(label.opacity(), 0.0f);
  EXPECT_LT(child.opacity(), 0.8f);
  EXPECT_TRUE(tweens.isTweening(child));
  EXPECT_TRUE(tweens.isTweening(own));  // the element's own image has its own loop too
}

TEST_F(TweenComponentsTest, ReactivationRestartsThePositionMove) {
  GameObject* e = nullptr;
  auto& tween = element<TweenManager>(e);
  tween.startY = 0.0f;
  tween.endY = 100.0f;
  tween.ease = Ease::Linear;
  e->setActive(true);
  runFor(0.5);
  EXPECT_NEAR(at(*e).y, 50.0f, 2.0f);
  // Switching off in mid-move and on again must not resume at 50: the element is back at startY at
  // once and needs the full second to reach 100.
  e->setActive(false);
  e->setActive(true);
  EXPECT_FLOAT_EQ(at(*e).y, 0.0f);
  runFor(1.1);
  EXPECT_FLOAT_EQ(at(*e).y, 100.0f);
}

TEST_F(TweenComponentsTest, UnscaledUiTweensPlayAtTimeScaleZeroAndScaledOnesFreeze) {
  GameObject* manager = nullptr;
  auto& slide = element<TweenManager>(manager);
  slide.endY = 100.0f;
  GameObject* pulse = nullptr;
  auto& scale = element<ScaleTween>(pulse);
  scale.isX = true;
  scale.startX = 1.0f;
  scale.endX = 3.0f;
  GameObject* shine = nullptr;
  auto& highlight = element<btnShine>(shine);
  highlight.isX = true;
  highlight.endX = 200.0f;
  GameObject& body = s->createObject("Body");
  body.setActive(false);
  auto& move3d = body.addComponent<TweenManager3D>();
  move3d.startY = 0.0f;
  move3d.endY = 10.0f;

  // Set before activation, so that none of the four tweens gets a moment of scaled time before the
  // pause.
  engine.time().setTimeScale(0.0f);
  for (GameObject* o : {manager, pulse, shine, &body}) o->setActive(true);
  runFor(0.5);
  EXPECT_GT(at(*manager).y, 10.0f);
  EXPECT_GT(pulse->transform().localScale().x, 1.5f);
  // ScaleTween writes a z scale of 0, which a flat UI element does not show.
  EXPECT_FLOAT_EQ(pulse->transform().localScale().z, 0.0f);
  EXPECT_GT(at(*shine).x, 50.0f);
  // The 3D move runs on scaled time and is still at its start value after half a second of pause.
  EXPECT_FLOAT_EQ(body.transform().localPosition().y, 0.0f);
  engine.time().setTimeScale(1.0f);
  // The paused half second counted for nothing, so the 3D move needs its whole second now.
  runFor(1.1);
  EXPECT_FLOAT_EQ(body.transform().localPosition().y, 10.0f);
}

TEST_F(TweenComponentsTest, EndlessPulsesAndShinesStartEachPlayFromTheStart) {
  GameObject* pulse = nullptr;
  auto& scale = element<ScaleTween>(pulse);
  scale.isY = true;
  scale.startY = 0.5f;
  scale.endY = 1.5f;
  scale.duration = 1.0f;
  // The x scale of 0.7 differs from the usual 1, which makes it visible that an axis not switched
  // on is left alone.
  pulse->transform().setLocalScale({0.7f, 1.0f, 1.0f});
  pulse->setActive(true);
  runFor(0.9);
  EXPECT_GT(pulse->transform().localScale().y, 1.4f);
  // Eight frames are about 0.13 s, so the time is 1.03 s and the second play has just begun near
  // 0.5. A yoyo would still be near 1.5 here.
  runFrames(8);
  EXPECT_LT(pulse->transform().localScale().y, 0.7f);  // restarted, not yoyo
  EXPECT_FLOAT_EQ(pulse->transform().localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(pulse->transform().localScale().z, 0.0f);
}

TEST_F(TweenComponentsTest, TweenManager3DWithoutZKeepsTheDepth) {
  GameObject& body = s->createObject("Body");
  body.setActive(false);
  body.transform().setLocalPosition({1.0f, 2.0f, 7.0f});
  auto& move = body.addComponent<TweenManager3D>();
  // With z off the depth stays at 7. The y move is on by default and starts from 0, so the
  // object's own y of 2 is lost on activation.
  move.isZ = false;
  move.isX = true;
  move.startX = -5.0f;
  move.endX = 5.0f;
  move.endY = 3.0f;
  move.isScale = true;
  body.setActive(true);
  EXPECT_EQ(body.transform().localPosition(), glm::vec3(-5.0f, 0.0f, 7.0f));
  EXPECT_EQ(body.transform().localScale(), glm::vec3(2.0f));
  runFor(1.1);
  EXPECT_EQ(body.transform().localPosition(), glm::vec3(5.0f, 3.0f, 7.0f));
  EXPECT_EQ(body.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenComponentsTest, TheCameraLoopsThroughItsCutsWithARealSecondHold) {
  GameObject& camera = s->createObject("Camera");
  GameObject& rig = s->createObject("Rig");
  rig.setActive(false);
  auto& cuts = rig.addComponent<CutsceneTweener>();
  cuts.cameraObject = camera;
  // The cuts lie at x = 0, 100 and 200, and within a cut just y changes, from 0 to 10. A jump in x
  // therefore marks the start of a cut.
  for (int i = 0; i < 3; ++i) {
    GameObject& from = s->createObject("From");
    from.transform().setPosition({100.0f * static_cast<float>(i), 0.0f, 0.0f});
    GameObject& to = s->createObject("To");
    to.transform().setPosition({100.0f * static_cast<float>(i), 10.0f, 0.0f});
    to.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    cuts.CameraTransform.push_back({from, to, 1.0f});
  }
  rig.setActive(true);
  EXPECT_EQ(camera.transform().position(), glm::vec3(0.0f));
  std::vector<float> startsSeen;
  // Far from any cut, so that the very first frame is recorded as a start as well.
  float lastX = -1000.0f;
  // A cut takes a 1 s flight and a 1 s hold. Starts fall at about 0, 2, 4 and 6 s, so seven
  // seconds show all three cuts and the first one again.
  for (int frame = 0; frame < 60 * 7; ++frame) {
    runFrames(1);
    const float x = camera.transform().position().x;
    if (std::abs(x - lastX) > 1.0f) startsSeen.push_back(x);
    lastX = x;
  }
  EXPECT_EQ(startsSeen, (std::vector<float>{0.0f, 100.0f, 200.0f, 0.0f}));  // cuts 1, 2, 3, then 1 again

  // Paused: the flight stands still, the hold still ends.
  rig.setActive(false);
  // Activating again begins with cut 1, whatever cut was playing.
  rig.setActive(true);
  engine.time().setTimeScale(0.0f);
  runFor(0.5);
  EXPECT_NEAR(camera.transform().position().y, 0.0f, 1e-4);
  engine.time().setTimeScale(1.0f);
  // Flight time is scaled, so the full second is still to be flown after the pause; the extra 0.05
  // s already belongs to the hold.
  runFor(1.05);
  EXPECT_NEAR(camera.transform().position().y, 10.0f, 1e-3);
  engine.time().setTimeScale(0.0f);
  // The hold counts real time and runs out although the time scale is 0. The camera then jumps,
  // but the next flight cannot begin to move.
  runFor(1.05);
  // The index is zero-based: 1 is the second cut.
  EXPECT_EQ(cuts.currentCut(), 1);
  EXPECT_NEAR(camera.transform().position().x, 100.0f, 1e-3);  // jumped to cut 2's start during the pause
  engine.time().setTimeScale(1.0f);
}

TEST_F(TweenComponentsTest, APathOfThreeWaypointsTakesTwelveSeconds) {
  GameObject& traveller = s->createObject("Traveller");
  traveller.setActive(false);
  auto& path = traveller.addComponent<PathTweener>();
  path.tweenDuration = 1.0f;
  // The waypoints are at x = 10, 20, 30 with yaw 30, 60, 90, so x tells which move is done and yaw
  // which turn is done.
  for (int i = 0; i < 3; ++i) {
    GameObject& point = s->createObject("Waypoint");
    point.transform().setPosition({10.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
    point.transform().setEulerAngles({0.0f, 30.0f * static_cast<float>(i + 1), 0.0f});
    path.pathTransforms.emplace_back(point);
  }
  traveller.setActive(true);
  const auto x = [&] { return traveller.transform().position().x; };
  const auto yaw = [&] { return traveller.transform().eulerAngles().y; };
  runFor(1.02);
  EXPECT_NEAR(x(), 10.0f, 1e-3);
  runFor(1.0);  // 2 s: turned to waypoint 1's rotation
  EXPECT_NEAR(yaw(), 30.0f, 0.01f);
  runFor(2.0);  // 4 s: at waypoint 2 after a one-second wait
  EXPECT_NEAR(x(), 20.0f, 1e-3);
  EXPECT_NEAR(yaw(), 30.0f, 0.01f);
  runFor(3.9);  // 7.9 s: the second turn is over, the last move is yet to come
  EXPECT_NEAR(yaw(), 60.0f, 0.01f);
  EXPECT_NEAR(x(), 20.0f, 1e-3);
  // The steps add up to 11.92 s, just short of the end, so the last turn is nearly but not quite
  // finished. The next 0.15 s crosses the 12 s mark.
  runFor(4.0);  // 11.9 s: moved, turning
  EXPECT_NEAR(x(), 30.0f, 1e-3);
  EXPECT_LT(yaw(), 89.9f);
  runFor(0.15);
  EXPECT_NEAR(yaw(), 90.0f, 0.01f);
  // The path plays once; no tween is left on the object to start it over.
  EXPECT_FALSE(tweens.isTweening(traveller));
}

TEST_F(TweenComponentsTest, AnEmptyPathLeavesTheObjectWhereItIs) {
  // With no waypoints there is no first target to take a position from, and activation must cope
  // with the empty list.
  GameObject& traveller = s->createObject("Traveller");
  traveller.transform().setPosition({3.0f, 4.0f, 5.0f});
  traveller.setActive(false);
  traveller.addComponent<PathTweener>();
  traveller.setActive(true);
  runFor(1.0);
  EXPECT_EQ(traveller.transform().position(), glm::vec3(3.0f, 4.0f, 5.0f));
}

TEST_F(TweenComponentsTest, CoinsOfEveryCallFlyOnePerFrameASecondAfterTheCall) {
  GameObject& holder = object(*s, "Coins");
  auto& coins = holder.addComponent<CurrencyTweener>();
  GameObject& counter = object(*s, "Counter");
  // Fractions on both sides of a half: 300.4 rounds down to 300 and 200.6 up to 201. Cutting the
  // fraction off would give 200 for y.
  counter.getComponent<RectTransform>()->setAnchoredPosition({300.4f, 200.6f});
  coins.targetTransform = counter.getComponent<RectTransform>();
  coins.currencyAmount = 5;
  // The factory has to create the coin under the parent it is given, because the test finds the
  // coins as children of the holder.
  coins.currencyTemplate = [this](Transform& parent) -> GameObject& {
    return object(engine.activeScene(), "Coin", &parent.gameObject());
  };
  coins.AddCurrency();
  runFor(1.0);
  coins.AddCurrency();
  // Both calls have created their five coins at once; just the flight is delayed. The second call
  // must not replace the coins of the first.
  EXPECT_EQ(coins.coinCount(), 10u);
  EXPECT_EQ(holder.transform().childCount(), 10u);
  // The time is now 1.99 s. The second call came at 1.0 s, so its coins are about to leave.
  runFor(0.99);
  // Counts the coins whose RectTransform has a running tween.
  const auto moving = [&] {
    int count = 0;
    for (std::size_t i = 0; i < holder.transform().childCount(); ++i) {
      count += tweens.isTweening(*holder.transform().child(i).gameObject().getComponent<RectTransform>()) ? 1 : 0;
    }
    return count;
  };
  const int before = moving();
  runFrames(3);
  EXPECT_GT(moving(), before);  // the second flight starts one coin per frame
  // One more second is enough for the coins of both calls to land on the counter.
  runFor(1.0);
  for (std::size_t i = 0; i < holder.transform().childCount(); ++i) {
    EXPECT_EQ(at(holder.transform().child(i).gameObject()), glm::vec2(300.0f, 201.0f));  // whole pixels
  }
}

}  // namespace
}  // namespace bl::test
