#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

struct Clickable {
  virtual ~Clickable() = default;
};
struct Base : Component {};
struct Derived : Base {};
struct Plain : Component {};
struct ClickButton : Component, Clickable {};

class ComponentLookupTest : public test::EngineFixture {};

// Lookups remember the types a cast missed: asked again and again, over objects that hold other types, they still
// find a derived type, a cross-cast interface and every match, and nothing else.
TEST_F(ComponentLookupTest, RepeatedLookupsFindExactlyWhatACastFinds) {
  GameObject& plain = engine.createObject("plain");
  plain.addComponent<Plain>();
  GameObject& derived = engine.createObject("derived");
  derived.addComponent<Plain>();
  Derived& d = derived.addComponent<Derived>();
  GameObject& button = engine.createObject("button");
  ClickButton& b = button.addComponent<ClickButton>();
  Base& base = button.addComponent<Base>();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(plain.getComponent<Base>(), nullptr);
    EXPECT_EQ(derived.getComponent<Base>(), &d);
    EXPECT_EQ(button.getComponent<Base>(), &base);
    EXPECT_EQ(plain.getComponent<Clickable>(), nullptr);
    EXPECT_EQ(button.getComponent<Clickable>(), static_cast<Clickable*>(&b));
    EXPECT_EQ(derived.getComponent<Derived>(), &d);
    EXPECT_EQ(button.getComponent<Derived>(), nullptr);
    std::vector<Component*> all;
    button.getComponents(all);
    EXPECT_EQ(all.size(), 2u);
  }
}

}  // namespace
}  // namespace bl
