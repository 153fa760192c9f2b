#include <gtest/gtest.h>

#include "platform/core/Services.h"

namespace bl {
namespace {

struct Store {};
struct Target {};
struct Mixer {};

// Lookups remember a type that was missing; providing anything forgets that, so a service provided late (a window
// made after the first frames) or taken away again is seen at the next lookup.
TEST(ServicesTest, LookupsSeeEveryProvideEvenAfterMisses) {
  Services services;
  Store store;
  Target target;
  Target otherTarget;
  services.provide(&store);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(services.get<Target>(), nullptr);
    EXPECT_EQ(services.get<Mixer>(), nullptr);
  }
  const struct {
    const char* change;
    Target* provided;
  } cases[] = {{"provided late", &target}, {"replaced", &otherTarget}, {"taken away", nullptr}, {"back", &target}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    services.provide(c.provided);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(services.get<Target>(), c.provided);
      EXPECT_EQ(services.get<Store>(), &store);
      EXPECT_EQ(services.get<Mixer>(), nullptr);
    }
  }
}

}  // namespace
}  // namespace bl
