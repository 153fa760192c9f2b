#include <gtest/gtest.h>

#include <fstream>

#include "app/Application.h"
#include "tests/support/TempDir.h"

namespace bl::app {
namespace {

TEST(ApplicationTest, ADataDirectoryThatCannotBeCreatedIsNamed) {
  test::TempDir temp;
  const auto blocker = temp.path() / "file";
  std::ofstream(blocker) << "not a folder";
  AppOptions options;
  options.headless = true;
  options.dataDir = blocker / "busline";
  auto app = Application::create(options);
  ASSERT_FALSE(app.ok());
  EXPECT_NE(app.error().find(options.dataDir.string()), std::string::npos) << app.error();
}

TEST(ApplicationTest, HeadlessRunStopsAfterTheGivenFramesOrSeconds) {
  test::TempDir temp;
  for (const bool byFrames : {true, false}) {
    AppOptions options;
    options.headless = true;
    options.dataDir = temp.path();
    if (byFrames) options.frames = 120;
    if (!byFrames) options.seconds = 3.0;
    auto app = Application::create(options);
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ(app.value()->run(), 0);
    if (byFrames) {
      EXPECT_EQ(app.value()->engine().time().frameCount(), 120u);
    } else {
      EXPECT_NEAR(app.value()->engine().time().unscaledTime(), 3.0, 1.0 / 60.0);
    }
  }
}

}  // namespace
}  // namespace bl::app
