#pragma once
// An engine with a tween system and a scene of two objects.

#include "platform/tween/TweenSystem.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

class TweenFixture : public EngineFixture {
 protected:
  TweenSystem tweens{engine.random()};
  GameObject* a = nullptr;
  GameObject* b = nullptr;

  // The engine outlives this fixture's members and still calls its systems while it goes.
  ~TweenFixture() override { engine.removeSystem(tweens); }

  void SetUp() override {
    engine.addSystem(tweens);
    engine.services().provide(&tweens);
    loadScene("Tweens", [this](Scene& s) {
      a = &s.createObject("a");
      b = &s.createObject("b");
    });
  }
};

}  // namespace bl::test
