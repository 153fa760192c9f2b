/*
 * Checks the device layer: opening links, judging network reachability, graphics quality, tilt,
 * and the splash card shown for a video clip. Link tests start a small shell script that leaves
 * its arguments in a temporary directory, so a test learns what was started by looking for that
 * file. The device tests add a Device to the fixture's engine, swap renderer or overlay services
 * in and out, and move time on by running frames. A service that is a local object of a test is
 * withdrawn before that test ends.
 */
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/device/GraphicsProvider.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/OverlayRaster.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

// A stand-in for xdg-open that writes how many arguments it got and each on its own line.
class FakeOpener {
 public:
  // Writes the script. It collects its report in a .tmp file and renames that at the end, so a
  // reader waiting for the output file does not see a half-written one.
  FakeOpener() {
    std::ofstream script(program());
    script << "#!/bin/sh\n"
           << "out=\"" << output().string() << "\"\n"
           << "echo \"$#\" > \"$out.tmp\"\n"
           << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
           << "mv \"$out.tmp\" \"$out\"\n";
    // The buffered text has to reach the file before anything runs it, and a file still open for
    // writing can be refused for execution.
    script.close();
    chmod(program().c_str(), 0755);
  }
  std::filesystem::path program() const { return dir_.path() / "opener"; }
  std::filesystem::path output() const { return dir_.path() / "args"; }
  // The script does not create this file. It appears only if a shell runs the touch commands that
  // a test puts into its link.
  std::filesystem::path marker() const { return dir_.path() / "pwned"; }
  // Waits (a few seconds at most) for the program's report.
  std::string waitForOutput(LinkOpener& opener) const {
    // 500 rounds of 10 ms make about 5 seconds. If the file never comes, the stream below fails to
    // open and the result is an empty string, which fails the caller's comparison.
    for (int i = 0; i < 500 && !std::filesystem::exists(output()); ++i) {
      (void)opener.reap();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(output());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  test::TempDir dir_;
};

TEST(LinkOpenerTest, LinkReachesTheProgramAsOneArgumentAndNoShellRunsIt) {
  FakeOpener fake;
  LinkOpener opener(fake.program().string());
  // Holds blanks, a semicolon, both spellings of command substitution, quotes, an ampersand and a
  // pipe. A shell would split the text at these or run the touch commands.
  const std::string url = "https://example.com/a b;touch " + fake.marker().string() + " $(touch " +
                          fake.marker().string() + ") `touch " + fake.marker().string() + "` 'q' \"dq\" &x=1|y";
  ASSERT_TRUE(opener.open(url).ok());
  EXPECT_EQ(fake.waitForOutput(opener), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(fake.marker()));
  // The report can be there before the child has exited, so reap is polled until nothing is left,
  // again for about 5 seconds at most.
  for (int i = 0; i < 500 && opener.reap() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(opener.reap(), 0u) << "the child is collected";
}

TEST(LinkOpenerTest, OnlyTheGamesSchemesAreOpened) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The scheme may be in capitals. Refused are links with no scheme or an unlisted one, https
  // without its slashes, a leading blank, and control characters such as a line break or 0x7F.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://example.com", true},
      {"mailto:feedback@example.com?subject=Busline", true},
      {"market://details?id=com.example.busline", true},
      {"", false},
      {"example.com", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com", false},
      {"https:example.com", false},
      {" https://example.com", false},
      {"https://example.com/\nrm -rf", false},
      {"https://example.com/\x7F", false},
  };
  FakeOpener fake;
  LinkOpener opener(fake.program().string());
  for (const Case& c : cases) {
    EXPECT_EQ(checkLink(c.url).ok(), c.allowed) << c.url;
    // Only refused links are passed to open, so the file check after the loop speaks about
    // refusals alone.
    if (!c.allowed) {
      EXPECT_FALSE(opener.open(c.url).ok()) << c.url;
    }
  }
  // A script started by mistake needs a moment to write its file; without the pause the check
  // could pass too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(fake.output())) << "a refused link starts nothing";
}

TEST(LinkOpenerTest, MissingProgramIsAnErrorNotACrash) {
  LinkOpener opener("/nonexistent/busline-opener");
  // The link itself is allowed, so the error comes from starting the program, and open has to
  // report it itself and name the program.
  const Status status = opener.open("https://example.com");
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find("/nonexistent/busline-opener"), std::string::npos) << status.error();
}

TEST(NetworkReachabilityTest, LocalNetworkNeedsAnInterfaceOtherThanLoopbackUpWithAnAddress) {
  // Up, running and with an address, so only the loopback mark keeps it from counting as a
  // network.
  const NetworkInterfaceInfo loopback{.name = "lo", .up = true, .running = true, .loopback = true, .hasAddress = true};
  const NetworkInterfaceInfo wired{.name = "eth0", .up = true, .running = true, .hasAddress = true};
  // Each variant below is the good interface with one condition broken, so a failing case points
  // at the condition that was missed.
  NetworkInterfaceInfo down = wired;
  down.up = false;
  NetworkInterfaceInfo unplugged = wired;
  unplugged.running = false;
  NetworkInterfaceInfo noAddress = wired;
  noAddress.hasAddress = false;
  struct Case {
    const char* what;
    std::vector<NetworkInterfaceInfo> interfaces;
    NetworkReachability expected;
  };
  const Case cases[] = {
      {"no interfaces", {}, NetworkReachability::NotReachable},
      {"loopback only (offline)", {loopback}, NetworkReachability::NotReachable},
      {"a wired interface", {loopback, wired}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"an interface that is down", {loopback, down}, NetworkReachability::NotReachable},
      {"an unplugged cable", {loopback, unplugged}, NetworkReachability::NotReachable},
      {"no address yet", {loopback, noAddress}, NetworkReachability::NotReachable},
  };
  for (const Case& c : cases) EXPECT_EQ(reachabilityOf(c.interfaces), c.expected) << c.what;

  // The system's list always holds the loopback interface, marked as such.
  const auto real = listNetworkInterfaces();
  EXPECT_TRUE(std::any_of(real.begin(), real.end(), [](const auto& i) { return i.loopback; }));
}

// A renderer with two quality levels that records what it is told. A memory of 0 means that the
// driver gives no figure. lastExpensive starts as true so that a false passed on by the device can
// be seen.
class FakeGraphics : public GraphicsProvider {
 public:
  int graphicsMemoryMb() const override { return memory; }
  int qualityLevelCount() const override { return 2; }
  std::string_view qualityLevelName(int level) const override { return level == 0 ? "Fast" : "Fine"; }
  int qualityLevel() const override { return level; }
  void setQualityLevel(int l, bool expensive) override {
    level = l;
    lastExpensive = expensive;
  }
  int memory = 0;
  int level = 0;
  bool lastExpensive = true;
};

class DeviceTest : public test::UiFixture {
 protected:
  // Declared before device, whose options take the script's path: members are built in this order.
  FakeOpener fake;
  // An empty interface list and a single listed clip keep the results independent of the machine
  // the test runs on.
  Device device{engine,
                {.linkOpener = fake.program().string(),
                 .listInterfaces = [] { return std::vector<NetworkInterfaceInfo>{}; },
                 .videoClips = {{.name = "Studio.mp4", .title = "Studio", .seconds = 2.0f}}}};

  DeviceTest() {
    engine.addSystem(device);
    engine.services().provide<Device>(&device);
  }
  // The device is a member of this class and the engine comes from the base, so the device is
  // destroyed first and must leave the engine before that.
  ~DeviceTest() override { engine.removeSystem(device); }
};

TEST_F(DeviceTest, GraphicsAndQualityComeFromTheRendererOrTheSettings) {
  // No renderer is provided yet, so the answers come from the settings: levels 0 to 2, which puts
  // 3 and -1 just outside.
  EXPECT_EQ(device.graphicsMemorySizeMb(), 1024);
  EXPECT_EQ(device.qualityLevelCount(), 3);
  EXPECT_EQ(device.qualityLevel(), 1);
  EXPECT_EQ(device.qualityLevelName(2), "High");
  EXPECT_TRUE(device.setQualityLevel(2).ok());
  EXPECT_EQ(device.qualityLevel(), 2);
  EXPECT_FALSE(device.setQualityLevel(3).ok());
  EXPECT_FALSE(device.setQualityLevel(-1).ok());
  EXPECT_EQ(device.qualityLevel(), 2) << "a refused level changes nothing";

  FakeGraphics gpu;
  engine.services().provide<GraphicsProvider>(&gpu);
  EXPECT_EQ(device.graphicsMemorySizeMb(), 1024) << "a driver that does not say falls back to the setting";
  gpu.memory = 3072;
  EXPECT_EQ(device.graphicsMemorySizeMb(), 3072);
  // The renderer's levels now replace those of the settings. Level 2, accepted above, is refused
  // below because only 0 and 1 exist here.
  EXPECT_EQ(device.qualityLevelCount(), 2);
  EXPECT_EQ(device.qualityLevelName(1), "Fine");
  EXPECT_TRUE(device.setQualityLevel(1, false).ok());
  EXPECT_EQ(gpu.level, 1);
  EXPECT_FALSE(gpu.lastExpensive);
  EXPECT_FALSE(device.setQualityLevel(2).ok());
  // gpu ends with this test, so the services must not keep a pointer to it.
  engine.services().provide<GraphicsProvider>(nullptr);
}

TEST_F(DeviceTest, HeadlessOnlyLogsLinksAndRefusedOnesStayRefused) {
  // Shares the script with the fixture's device, so a link it opened by mistake would leave the
  // same output file.
  Device headless(engine, {.headless = true, .linkOpener = fake.program().string()});
  EXPECT_TRUE(headless.openUrl("https://example.com/terms").ok());
  EXPECT_FALSE(headless.openUrl("file:///etc/passwd").ok());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(fake.output()));
  // With a window it really runs the opener.
  ASSERT_TRUE(device.openUrl("mailto:feedback@example.com").ok());
  for (int i = 0; i < 500 && !std::filesystem::exists(fake.output()); ++i) {
    // Running frames gives the device its turns while the script works. The loop gives up after
    // about 5 seconds.
    runFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(fake.output()));
}

TEST_F(DeviceTest, AccelerationReachabilityAndVibrationWorkWithoutAPhone) {
  // The virtual tilt takes the place of a phone's sensor and shows in the device's reading after
  // the next frame.
  input.virtualInput().setTilt(-0.5f);
  runFrames(1);
  EXPECT_NEAR(device.acceleration().x, -0.5f, 1e-6f);
  EXPECT_EQ(device.internetReachability(), NetworkReachability::NotReachable);
  device.vibrate();  // no gamepad: a log line, nothing else
}

TEST_F(DeviceTest, SplashCardPlaysForTheClipsLengthAndATouchCancelsIt) {
  struct Case {
    const char* clip;
    VideoCancel cancel;
    bool pressKeyAfterHalfASecond;
    double expectedSeconds;
  };
  // The last two cases press the same key after half a second: it ends the clip with OnInput and
  // is ignored with Never.
  const Case cases[] = {
      {"Studio.mp4", VideoCancel::OnInput, false, 2.0},
      {"Unlisted.mp4", VideoCancel::OnInput, false, 3.0},  // the default length
      {"Studio.mp4", VideoCancel::OnInput, true, 0.5},
      {"Studio.mp4", VideoCancel::Never, true, 2.0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(device.video().play(c.clip, c.cancel).ok());
    const double start = engine.time().unscaledTime();
    int frames = 0;
    // The frame limit only stops a clip that never ends; the longest one here needs about 180
    // frames.
    while (device.video().isPlaying() && frames < 1000) {
      // The small margin absorbs rounding in the summed frame times, so the press is not put off
      // by a frame.
      if (c.pressKeyAfterHalfASecond && engine.time().unscaledTime() - start >= 0.5 - 1e-6) {
        input.virtualInput().press(Action::Confirm);
      }
      runFrames(1);
      ++frames;
    }
    // A clip can only end on a frame, so one and a half frames of slack are allowed.
    EXPECT_NEAR(engine.time().unscaledTime() - start, c.expectedSeconds, 1.5 / 60.0) << c.clip;
  }
  // The last case played the listed clip, and its details stay readable after it has ended.
  EXPECT_EQ(device.video().clip().title, "Studio");
  EXPECT_FALSE(device.video().play("", VideoCancel::OnInput).ok());
}

TEST_F(DeviceTest, SplashCardCoversTheScreenWhileItPlaysAndAClickEndsIt) {
  test::FakeOverlayTarget target;
  useOverlay(target);
  makeCanvas();
  ASSERT_TRUE(device.video().play("Studio.mp4", VideoCancel::OnInput).ok());
  target.list.clear();
  // Half a second of a clip that lasts two, so the card is still up.
  runFrames(30);
  ASSERT_FALSE(target.list.vertices.empty());
  // A full-screen backdrop comes first: its bottom-left and top-right corners, in overlay pixels.
  EXPECT_EQ(target.list.vertices[0].position, glm::vec2(0, 720));
  // Overlay y grows downwards: the top edge is 0 and the bottom edge 720.
  EXPECT_EQ(target.list.vertices[2].position, glm::vec2(1280, 0));
  // Half a second in: the studio's colour in the middle (around the title), black at the edges.
  target.list.clear();
  runFrames(1);
  // Starts as magenta, whose channels add up to 2, so a pixel that was never drawn fails the limit
  // of 0.2 at the edge.
  test::RgbaImage frame(1280, 720, {1, 0, 1, 1});
  test::rasterise(target, frame);
  (void)frame.writePng("splash-card.png");
  const glm::vec4 edge = frame.at(20, 20);
  // On the middle row but 300 pixels left of the centre, so the title's letters do not get into
  // the sample.
  const glm::vec4 card = frame.at(640 - 300, 360);
  EXPECT_LT(edge.r + edge.g + edge.b, 0.2f);
  EXPECT_NEAR(card.r, device.video().clip().colour.r, 0.02f);
  EXPECT_NEAR(card.g, device.video().clip().colour.g, 0.02f);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  input.handleEvent(click);
  runFrames(1);
  EXPECT_FALSE(device.video().isPlaying());
  // The frame that took the click may still have drawn the card, so only the one after it is
  // looked at.
  target.list.clear();
  runFrames(1);
  EXPECT_TRUE(target.list.vertices.empty());
  // target ends with this test too, so the service is withdrawn here.
  engine.services().provide<OverlayTarget>(nullptr);
}

}  // namespace
}  // namespace bl
