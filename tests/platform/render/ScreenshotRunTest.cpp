// The real program, offscreen: `--screenshot FILE --at SECONDS` writes a PNG and the run goes on to its end.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/PixelImage.h"
#include "platform/render/Window.h"
#include "tests/platform/render/GlTestSupport.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace bl {
namespace {

int runBusline(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {}) {
  std::vector<std::string> args{BUSLINE_EXE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The driver's own one-time allocations are not the game's to answer for in a child we cannot pin.
  std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0"};
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    const bool replaced =
        name == "ASAN_OPTIONS" || std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                                              [&](const std::string& x) { return x.rfind(name + "=", 0) == 0; });
    if (!replaced) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotRunTest, AnOffscreenRunSavesTheScreenshotAtItsTimeAndGoesOn) {
  test::pinGlDriver();
  {
    auto probe = Window::create({.size = {16, 16}, .vsync = false, .offscreen = true, .hidden = true});
    if (!probe) GTEST_SKIP() << "no offscreen GL on this machine: " << probe.error();
  }
  test::TempDir temp;
  const auto shot = temp.path() / "shots" / "street.png";
  const int code = runBusline({"--offscreen", "--no-vsync", "--window-size", "160x90", "--screenshot", shot.string(),
                               "--at", "0.3", "--seconds", "0.8", "--data-dir", (temp.path() / "data").string()});
  ASSERT_EQ(code, 0);
  auto image = readPng(shot);
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ(image.value().size, glm::ivec2(160, 90));
  // A drawn frame, whatever the start-up scene shows: clearly dark and clearly bright pixels both.
  int darkest = 255 * 3;
  int brightest = 0;
  for (int y = 0; y < 90; y += 3) {
    for (int x = 0; x < 160; x += 3) {
      const glm::u8vec4 p = image.value().pixel(x, y);
      darkest = std::min(darkest, p.r + p.g + p.b);
      brightest = std::max(brightest, p.r + p.g + p.b);
    }
  }
  EXPECT_GT(brightest - darkest, 150);
}

TEST(ScreenshotRunTest, AHeadlessRunNeedsNoVideoDriver) {
  // With no display and a video driver that does not exist, anything that opened a window would fail.
  test::TempDir temp;
  EXPECT_EQ(runBusline({"--headless", "--frames", "60", "--data-dir", temp.path().string()},
                       {"SDL_VIDEODRIVER=no-such-driver", "DISPLAY=", "WAYLAND_DISPLAY="}),
            0);
}

TEST(ScreenshotRunTest, HeadlessRefusesToTakeScreenshots) {
  test::TempDir temp;
  EXPECT_EQ(
      runBusline({"--headless", "--screenshot", (temp.path() / "x.png").string(), "--data-dir", temp.path().string()}),
      2);
  EXPECT_EQ(runBusline({"--at", "2", "--data-dir", temp.path().string()}), 2) << "--at needs --screenshot";
}

}  // namespace
}  // namespace bl
