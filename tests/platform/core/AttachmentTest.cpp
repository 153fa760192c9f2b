// A facade's attachment ends with its live connection only; replaced or orphaned connections do nothing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/Attachment.h"

namespace bl {
namespace {

TEST(AttachmentTest, OnlyTheLiveAttachmentDetaches) {
  int detaches = 0;
  AttachmentPoint point([&] { ++detaches; });
  Connection first = point.attach();
  Connection second = point.attach();  // replaces the first
  EXPECT_FALSE(first.connected());
  EXPECT_TRUE(second.connected());
  first.disconnect();
  EXPECT_EQ(detaches, 0);
  EXPECT_TRUE(point.attached());
  { Connection moved = std::move(second); }
  EXPECT_EQ(detaches, 1);
  EXPECT_FALSE(point.attached());
}

TEST(AttachmentTest, ForgottenOrDestroyedPointLeavesItsConnectionsHarmless) {
  int detaches = 0;
  Connection late;
  {
    AttachmentPoint point([&] { ++detaches; });
    Connection forgotten = point.attach();
    point.forget();  // a reset that already detached
    forgotten.disconnect();
    EXPECT_EQ(detaches, 0);
    late = point.attach();
  }
  EXPECT_FALSE(late.connected());
  late.disconnect();
  EXPECT_EQ(detaches, 0);
}

}  // namespace
}  // namespace bl
