/*
 * Feeds frames to a StatsMeter by hand and checks which scene it reports and what it averages,
 * then checks the JSON and the overlay text made from such figures. Each addFrame call passes a
 * scene's address, its name, the frame's seconds and either the render statistics or null for a
 * headless frame. The first kWarmUpFrames frames of a scene stay out of the means, so the tests
 * send those before the frames they measure.
 */
#include <gtest/gtest.h>

#include "app/RunStats.h"
#include "app/StatsOverlay.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace bl::app {
namespace {

// Ties triangles to calls, 100 for each shadow call and 2 for each overlay call, so the expected
// means are easy to work out. The camera list stays empty for the caller to fill.
FrameStats renderFrame(int shadowCalls, int overlayCalls) {
  FrameStats f;
  f.shadowDrawCalls = shadowCalls;
  f.shadowTriangles = static_cast<std::uint64_t>(shadowCalls) * 100;
  f.overlayDrawCalls = overlayCalls;
  f.overlayTriangles = static_cast<std::uint64_t>(overlayCalls) * 2;
  return f;
}

TEST(RunStatsTest, MeasuresTheLastSceneAfterItsWarmUp) {
  StatsMeter meter;
  // The values do not matter: these are separate objects, so their addresses differ and can stand
  // for two scenes.
  const int menu = 0, level = 0;
  // A long menu, then the level: its load frame and warm-up do not count, its steady frames do.
  for (int i = 0; i < 100; ++i) meter.addFrame(&menu, "MainMenu", 0.5, nullptr);
  meter.addFrame(&level, "GamePlay", 3.0, nullptr);
  // Counts from 1 because the load frame above is already the first of the warm-up frames.
  for (std::uint64_t i = 1; i < StatsMeter::kWarmUpFrames; ++i) meter.addFrame(&level, "GamePlay", 1.0, nullptr);
  // Five frames of 10 ms and five of 30 ms give a mean of 20 ms, a worst of 30 ms and 1000 / 20 =
  // 50 fps.
  for (int i = 0; i < 10; ++i) meter.addFrame(&level, "GamePlay", i % 2 == 0 ? 0.010 : 0.030, nullptr);
  const RunStats s = meter.result();
  EXPECT_EQ(s.scene, "GamePlay");
  EXPECT_EQ(s.frames, 10u);
  EXPECT_NEAR(s.meanFrameMs, 20.0, 1e-9);
  EXPECT_NEAR(s.worstFrameMs, 30.0, 1e-9);
  EXPECT_NEAR(s.fps, 50.0, 1e-9);
  EXPECT_TRUE(s.passes.empty()) << "headless frames have no passes";
  EXPECT_GT(s.peakRssKb, 0);
}

TEST(RunStatsTest, ARunThatEndsInTheMenuReportsTheLastLevel) {
  StatsMeter meter;
  const int menu = 0, level = 0, menuAgain = 0;
  const auto play = [&](const int& scene, const char* name, int frames, double seconds) {
    for (int i = 0; i < frames; ++i) meter.addFrame(&scene, name, seconds, nullptr);
  };
  play(menu, "MainMenu", 100, 0.5);
  // The warm-up frames are added on top, which leaves exactly 40 frames to count.
  play(level, "GamePlay", static_cast<int>(StatsMeter::kWarmUpFrames) + 40, 0.004);
  play(menuAgain, "MainMenu", 5, 0.5);
  RunStats s = meter.result();
  EXPECT_EQ(s.scene, "GamePlay");
  EXPECT_EQ(s.frames, 40u);
  EXPECT_NEAR(s.meanFrameMs, 4.0, 1e-9);
  EXPECT_GT(s.peakRssKb, 0);

  // A menu-only run still reports the menu.
  StatsMeter menuOnly;
  for (int i = 0; i < 50; ++i) menuOnly.addFrame(&menu, "MainMenu", 0.5, nullptr);
  EXPECT_EQ(menuOnly.result().scene, "MainMenu");
}

TEST(RunStatsTest, PassesAreMeansPerFrameInDrawingOrderAndAddUp) {
  // A real engine is needed here because the frame statistics identify cameras by handles to live
  // components.
  Engine engine;
  Scene& scene = engine.scenes().persistentScene();
  GameObject& mainObject = scene.createObject("Main Camera");
  mainObject.setTag("MainCamera");
  Camera& main = mainObject.addComponent<Camera>();
  Camera& map = scene.createObject("Minimap Camera").addComponent<Camera>();

  StatsMeter meter;
  const int level = 0;
  for (std::uint64_t i = 0; i < StatsMeter::kWarmUpFrames; ++i) meter.addFrame(&level, "GamePlay", 1.0, nullptr);
  for (int i = 0; i < 4; ++i) {
    FrameStats f = renderFrame(10 + i, 4);
    f.cameras.push_back({Handle<Camera>(&main), 50 + 2 * i, 1000});
    // The map draws only every other frame: its mean is over every frame all the same.
    if (i % 2 == 0) f.cameras.push_back({Handle<Camera>(&map), 8, 300});
    meter.addFrame(&level, "GamePlay", 0.016, &f);
  }
  const RunStats s = meter.result();
  struct Expected {
    const char* name;
    double drawCalls;
    double triangles;
  };
  // Shadow calls of 10, 11, 12 and 13 average 11.5, and main calls of 50, 52, 54 and 56 average
  // 53. The map draws 8 calls and 300 triangles in two of the four frames, so its means are 16 / 4
  // = 4 and 600 / 4 = 150.
  const Expected expected[] = {
      {"shadows", 11.5, 1150.0}, {"main", 53.0, 1000.0}, {"Minimap Camera", 4.0, 150.0}, {"overlay", 4.0, 8.0}};
  ASSERT_EQ(s.passes.size(), std::size(expected));
  double calls = 0.0, triangles = 0.0;
  for (std::size_t i = 0; i < s.passes.size(); ++i) {
    EXPECT_EQ(s.passes[i].name, expected[i].name);
    EXPECT_DOUBLE_EQ(s.passes[i].drawCalls, expected[i].drawCalls) << expected[i].name;
    EXPECT_DOUBLE_EQ(s.passes[i].triangles, expected[i].triangles) << expected[i].name;
    calls += expected[i].drawCalls;
    triangles += expected[i].triangles;
  }
  EXPECT_DOUBLE_EQ(s.drawCalls, calls);
  EXPECT_DOUBLE_EQ(s.triangles, triangles);

  const std::string json = toJson(s);
  EXPECT_NE(json.find("\"frames\": 4"), std::string::npos) << json;
  EXPECT_NE(json.find("\"main\": {\"draw_calls\": 53.0, \"triangles\": 1000}"), std::string::npos) << json;
  // The total over the passes is 11.5 + 53 + 4 + 4 = 72.5.
  EXPECT_NE(json.find("\"draw_calls\": 72.5"), std::string::npos) << json;
  EXPECT_EQ(json.find('\n'), std::string::npos) << "one line";

  std::string text;
  FrameStats last = renderFrame(10, 4);
  last.cameras.push_back({Handle<Camera>(&main), 50, 1000});
  StatsOverlay::describe(text, 20.0, last);
  EXPECT_NE(text.find("20.0 ms  50 fps"), std::string::npos) << text;
  // The overlay text describes a single frame, so this is 10 shadow, 50 main and 4 overlay calls,
  // with no averaging.
  EXPECT_NE(text.find("draw calls 64"), std::string::npos) << text;
  EXPECT_NE(text.find("main: 50 draws"), std::string::npos) << text;
}

TEST(RunStatsTest, NamesAreQuotedAsJson) {
  RunStats s;
  s.scene = "a \"quoted\"\\name";
  s.passes.push_back({"tab\there", 1.0, 2.0});
  const std::string json = toJson(s);
  EXPECT_NE(json.find(R"("scene": "a \"quoted\"\\name")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("tab\u0009here")"), std::string::npos) << json;
}

}  // namespace
}  // namespace bl::app
