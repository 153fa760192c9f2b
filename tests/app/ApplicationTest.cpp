/*
 * Runs whole headless applications in temporary data directories and checks when creation fails,
 * when a run stops and what it leaves on disk, then checks the text a run summary writes.
 * Application::create returns a result whose value may be used once ok() holds, and run() returns
 * when the frame or second limit is reached. The driving test adds a probe system to compare the
 * store on either side of the end-of-frame commit. It then reads the saved entries back from the
 * directory twice, after the run and again after the application is destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "app/RunSummary.h"
#include "state/PrefKeys.h"
#include "tests/support/TempDir.h"

namespace bl::app {
namespace {

TEST(ApplicationTest, ADataDirectoryThatCannotBeCreatedIsNamed) {
  test::TempDir temp;
  // A regular file stands where a parent folder is needed, so creating a directory beneath it
  // fails whatever permissions the user has.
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
      // Time advances in whole frames, so the run may end up to one 1/60 s frame away from 3.0.
      EXPECT_NEAR(app.value()->engine().time().unscaledTime(), 3.0, 1.0 / 60.0);
    }
  }
}

// Watches the store around the end-of-frame commit. Added after the application's committer, it sees each frame's
// writes in onFrameRender and what the commit left in onFrameEnd.
class CommitProbe final : public EngineSystem {
 public:
  explicit CommitProbe(Store& store) : store_(store) {}
  void onFrameRender(Engine&) override {
    pendingBeforeCommit_ = store_.pendingCount();
    const float speed = store_.getFloat(keys::kCarSpeed, 0.0f);
    speedChanged_ = speed != lastSpeed_;
    lastSpeed_ = speed;
  }
  // Relies on onFrameRender having run earlier in the same frame, since it judges the commit by
  // the count and the flag stored there.
  void onFrameEnd(Engine&) override {
    // A changed speed is pending, so one pending key is the speed alone.
    if (!speedChanged_ || pendingBeforeCommit_ != 1) return;
    ++speedOnlyFrames;
    if (store_.pendingCount() == 0) ++speedOnlyFramesCommitted;
  }
  int speedOnlyFrames = 0;
  int speedOnlyFramesCommitted = 0;

 private:
  Store& store_;
  std::size_t pendingBeforeCommit_ = 0;
  float lastSpeed_ = 0.0f;
  bool speedChanged_ = false;
};

// Reads the directory rather than the running store, so it sees what was really saved. A missing
// key, or one of another type, gives -1; the caller's check that the speed is above 1 keeps that
// from matching the store's own -1 default.
float savedFloat(const std::filesystem::path& dataDir, std::string_view key) {
  auto entries = Store::readAll(dataDir);
  EXPECT_TRUE(entries.ok()) << entries.error();
  for (const Store::Entry& entry : entries.value()) {
    if (entry.key == key && entry.type == ValueType::Float) return entry.floatValue;
  }
  return -1.0f;
}

TEST(ApplicationTest, DrivingFramesCommitNothingAndTheSpeedIsSavedAtPauseAndExit) {
  test::TempDir temp;
  AppOptions options;
  options.headless = true;
  options.dataDir = temp.path();
  options.autoplay = content::LevelChoice{.chapter = 0, .level = 1};
  options.consent = true;
  options.seconds = 45.0;  // through the menus and well into the drive
  auto created = Application::create(options);
  ASSERT_TRUE(created.ok()) << created.error();
  Application& app = *created.value();
  CommitProbe probe(app.store());
  app.engine().addSystem(probe);
  (void)app.run();  // ends with the application's pause
  // The probe is a local object that refers to the application's store, so it leaves the engine
  // before the application is destroyed below.
  app.engine().removeSystem(probe);

  // Guards the next check, which would pass trivially if no frame had changed the speed alone.
  EXPECT_GT(probe.speedOnlyFrames, 300);
  EXPECT_EQ(probe.speedOnlyFramesCommitted, 0);
  const float speed = app.store().getFloat(keys::kCarSpeed, -1.0f);
  EXPECT_EQ(app.store().pendingCount(), 0u);
  EXPECT_EQ(savedFloat(temp.path(), keys::kCarSpeed), speed);

  EXPECT_GT(speed, 1.0f);   // still driving when the run stops
  created.value().reset();  // exit: the vehicle publishes 0 as its scene unloads, and that last write is saved
  EXPECT_EQ(savedFloat(temp.path(), keys::kCarSpeed), 0.0f);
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
  // The second line proves the first was not the last, so the first is released unchanged.
  summary.stream() << "{\"level\": 2}" << std::endl;
  EXPECT_EQ(out.str(), "{\"level\": 1}\n");
  // Ending the run releases the held line, with the saved field inserted before its closing brace.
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
