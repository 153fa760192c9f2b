#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "app/RunSummary.h"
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

namespace bl::app {
namespace {

TEST(RunSummaryTest, EveryLineGoesOutAndOnlyTheLastSaysWhenTheRunWasNotSaved) {
  std::ostringstream out;
  RunSummary summary(out);
  summary.stream() << "{\"level\": 1}" << std::endl;
  EXPECT_EQ(out.str(), "") << "held until another line or the end";
  summary.stream() << "{\"level\": 2}" << std::endl;
  EXPECT_EQ(out.str(), "{\"level\": 1}\n");
  summary.finish(false);
  EXPECT_EQ(out.str(), "{\"level\": 1}\n{\"level\": 2, \"saved\": false}\n");

  std::ostringstream saved;
  RunSummary plain(saved);
  plain.stream() << "{\"level\": 3}\n";
  plain.finish(true);
  EXPECT_EQ(saved.str(), "{\"level\": 3}\n");
}

}  // namespace
}  // namespace bl::app
