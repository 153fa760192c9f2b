/*
 * Checks that a recorded run survives encoding to bytes and decoding again, and that bytes which
 * do not form a sound recording come back as an error with a reason. sampleReplay supplies a
 * filled-in run, and expectSame compares two runs field by field after a trip through memory or
 * through disk. Many refusal cases start from the sample's encoding: some change bytes and keep
 * the old check, others change a field and carry a matching check, so the check and the field
 * rules are tested apart. The remaining tests cover how driving inputs are rounded to integers and
 * when one run beats another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/replay/ReplayFile.h"
#include "content/replay/ReplayRecorder.h"

namespace bl::content {
namespace {

// The values include negatives, text with quotes in it and flags in both states, so a field lost
// or given the wrong sign on the way shows up in expectSame. The sample has to stay valid, because
// refusal tests change one thing in it and expect the error for that one thing.
Replay sampleReplay() {
  Replay r;
  r.chapter = 1;
  r.level = 7;
  r.vehicle = 6;
  r.levelDataHash = 0x0123456789abcdefull;
  r.seed = 7;
  r.sequenceSeed = 0xdeadbeef;
  r.fixedStepRemainder = 0.0133333;
  r.driver = "normal";
  r.gameState = {.screenNo = 1,
                 .vehicleNo = 6,
                 .currentChapter = 1,
                 .sceneChange = 2,
                 .adCounter = -3,
                 .isWatchVedioLevel = true,
                 .isMusicOn = false,
                 .isSoundOn = true};
  // expectSame compares all three values whichever type is set, so the two that do not belong to
  // the type stay at zero or empty.
  const auto entry = [](std::string key, ValueType type, int i, float f, std::string text) {
    Store::Entry e;
    e.key = std::move(key);
    e.type = type;
    e.intValue = i;
    e.floatValue = f;
    e.stringValue = std::move(text);
    return e;
  };
  r.store = {entry("XP", ValueType::Int, -12, 0.0f, ""), entry("CarSpeed", ValueType::Float, 0, 12.625f, ""),
             entry("LastRewardTime", ValueType::String, 0, 0.0f, "2026-12-25 01:02:03")};
  r.paths = {"Canvas/HUD/Pause", "@Adverts/Card/Close#1"};
  r.steps = {{0, {.throttle = 0, .brake = 0, .steer = 0, .handbrake = false}},
             {3, {.throttle = 127, .brake = 0, .steer = -5, .handbrake = false}},
             {4, {.throttle = 127, .brake = 0, .steer = -6, .handbrake = true}},
             {900, {.throttle = -127, .brake = 127, .steer = 127, .handbrake = false}}};
  // A click's last number is an index into paths, so with two paths 0 and 1 are valid. An action's
  // number is not held to that limit: 3 is accepted here.
  r.events = {{2, ReplayFrameEvent::Kind::Click, 0},
              {2, ReplayFrameEvent::Kind::Action, 3},
              {4000, ReplayFrameEvent::Kind::Click, 1}};
  // Rotations need unit length for the dot product in expectSame to come out near 1. Left as
  // typed, the second has a squared length of 0.49 + 0.01 + 0.49 = 0.99 and would miss the 1e-4
  // tolerance even against itself.
  r.poses = {{{1.0f, 2.0f, -3.5f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)},
             {{-1200.25f, 0.5f, 3000.75f}, glm::normalize(glm::quat(0.7f, 0.1f, 0.7f, 0.0f))}};
  r.completed = true;
  r.timeLeftSeconds = 86.7;
  r.frames = 7300;
  r.finalStateHash = 42;
  r.summary = "{\"outcome\": \"completed\"}";
  return r;
}

// The size checks are ASSERTs because the loops index both lists by the length of the first. A
// failed ASSERT leaves this helper but not the test that called it.
void expectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.chapter, b.chapter);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.vehicle, b.vehicle);
  EXPECT_EQ(a.levelDataHash, b.levelDataHash);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.sequenceSeed, b.sequenceSeed);
  EXPECT_EQ(a.fixedStepRemainder, b.fixedStepRemainder);  // to the bit
  EXPECT_EQ(a.driver, b.driver);
  EXPECT_EQ(a.gameState, b.gameState);
  ASSERT_EQ(a.store.size(), b.store.size());
  for (std::size_t i = 0; i < a.store.size(); ++i) {
    EXPECT_EQ(a.store[i].key, b.store[i].key);
    EXPECT_EQ(a.store[i].type, b.store[i].type);
    EXPECT_EQ(a.store[i].intValue, b.store[i].intValue);
    EXPECT_EQ(a.store[i].floatValue, b.store[i].floatValue);
    EXPECT_EQ(a.store[i].stringValue, b.store[i].stringValue);
  }
  EXPECT_EQ(a.paths, b.paths);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.events, b.events);
  ASSERT_EQ(a.poses.size(), b.poses.size());
  for (std::size_t i = 0; i < a.poses.size(); ++i) {
    // Poses are the one part compared with a tolerance; the format may store them more coarsely
    // than floats.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.poses[i].position[k], b.poses[i].position[k], 0.006f);
    // The absolute value is taken because a quaternion and its negation describe the same
    // rotation, and their dot product is then -1.
    EXPECT_NEAR(std::abs(glm::dot(a.poses[i].rotation, b.poses[i].rotation)), 1.0f, 1e-4f);
  }
  EXPECT_EQ(a.completed, b.completed);
  EXPECT_EQ(a.timeLeftSeconds, b.timeLeftSeconds);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.finalStateHash, b.finalStateHash);
  EXPECT_EQ(a.summary, b.summary);
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackAsItWas) {
  const Replay original = sampleReplay();
  const auto bytes = encodeReplay(original);
  auto decoded = decodeReplay(bytes, "sample");
  ASSERT_TRUE(decoded) << decoded.error();
  expectSame(original, decoded.value());
  // An empty run (left at once) too.
  auto empty = decodeReplay(encodeReplay(Replay{}), "empty");
  ASSERT_TRUE(empty) << empty.error();
  expectSame(Replay{}, empty.value());
}

TEST(ReplayFileTest, InputsAreHeldAsTheVehicleDrivesWithThem) {
  struct Case {
    float throttle, brake, steer;
    ReplayInput expected;
  };
  // Full deflection is 127 and halves round away from zero: 0.5 gives 63.5 and is held as 64, -0.5
  // as -64, and 0.25 gives 31.75 and is held as 32. Infinity becomes 0, not the 127 that clamping
  // would give.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, {0, 0, 0, false}},
      {1.0f, 1.0f, -1.0f, {127, 127, -127, false}},
      {2.0f, -1.0f, 5.0f, {127, 0, 127, false}},  // clamped like the vehicle clamps
      {0.5f, 0.25f, -0.5f, {64, 32, -64, false}},
      {std::nanf(""), INFINITY, -INFINITY, {0, 0, 0, false}},  // refused like the vehicle refuses
  };
  for (const Case& c : cases) {
    const ReplayInput q = quantiseInput(c.throttle, c.brake, c.steer, false);
    EXPECT_EQ(q, c.expected) << c.throttle << " " << c.brake << " " << c.steer;
    // Quantising what a replay gives back changes nothing: the recording drives with the same.
    EXPECT_EQ(quantiseInput(throttleOf(q), brakeOf(q), steerOf(q), false), q);
  }
}

TEST(ReplayFileTest, DamagedOrForeignFilesAreRefusedWithAReason) {
  const auto good = encodeReplay(sampleReplay());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a replay file"});
  cases.push_back({"other file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a replay file"});
  auto flipped = good;
  // XOR with a nonzero value is certain to change the byte, whatever the sample holds there.
  flipped[flipped.size() / 2] ^= 0x5a;
  cases.push_back({"a byte changed", flipped, "damaged"});
  auto badCheck = good;
  badCheck.back() ^= 1;
  cases.push_back({"check changed", badCheck, "damaged"});
  auto future = good;
  // The format number follows the four-byte tag. The check is left stale here, so the expected
  // message requires the format to be examined before the check; otherwise this would read as
  // damaged.
  future[4] = 9;
  cases.push_back({"another version", future, "replay format 9"});
  auto longer = good;
  // The zero goes in just before the eight-byte check, which stays last and intact but no longer
  // matches the longer body.
  longer.insert(longer.end() - 8, 0);
  cases.push_back({"a byte added", longer, "damaged"});
  // These bytes do not start with the tag either, so the size limit has to be applied before the
  // tag is looked at.
  cases.push_back({"oversized", std::vector<std::uint8_t>(kMaxReplayBytes + 1, 'B'), "larger than a replay"});
  for (const Case& c : cases) {
    auto decoded = decodeReplay(c.bytes, "run.blreplay");
    ASSERT_FALSE(decoded) << c.name;
    EXPECT_NE(decoded.error().find("run.blreplay: "), std::string::npos) << c.name << ": " << decoded.error();
    EXPECT_NE(decoded.error().find(c.says), std::string::npos) << c.name << ": " << decoded.error();
  }
  // Cut anywhere, a file is refused, never read past its end (the sanitizers watch).
  for (std::size_t size = 0; size < good.size(); ++size) {
    auto cut = decodeReplay(std::span(good).first(size), "cut");
    EXPECT_FALSE(cut) << "cut at " << size;
  }
}

// A file whose check is right but whose fields lie: counts past what is there, a click on no button.
TEST(ReplayFileTest, FieldsThatLieAreRefusedEvenWithARightCheck) {
  // Appends the FNV-1a hash of the whole body, lowest byte first, as the decoder expects it. With
  // the check right, a refusal has to come from the fields themselves.
  const auto withCheck = [](std::vector<std::uint8_t> body) {
    const std::uint64_t check = fnv1a(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    for (int i = 0; i < 8; ++i) body.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
    return body;
  };
  Replay clickOnNothing = sampleReplay();
  // The sample has two paths, so index 9 names nothing. Frame 5000 comes after the sample's last
  // event at 4000, which leaves the order of events intact.
  clickOnNothing.events.push_back({5000, ReplayFrameEvent::Kind::Click, 9});
  Replay badRemainder = sampleReplay();
  badRemainder.fixedStepRemainder = 5.0;
  Replay badLevel = sampleReplay();
  badLevel.level = 0;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  // Takes the eight-byte check off the end so that withCheck can append its own. The input must be
  // at least eight bytes long, or the size would wrap around.
  const auto strip = [](std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() - 8);
    return bytes;
  };
  // This body is laid out by hand up to the key count, so a change to the fields before the keys
  // has to be repeated here, or the count lands in another field.
  std::vector<std::uint8_t> hugeCount = {'B', 'L', 'R', 'P', 1, 0, 2, 2};
  hugeCount.resize(hugeCount.size() + 8 + 4 + 4 + 8, 0);  // hash, seeds, remainder
  hugeCount.push_back(0);                                 // driver ""
  for (int i = 0; i < 5; ++i) hugeCount.push_back(0);     // game state
  hugeCount.push_back(0);
  // No entries follow the count. It must be held against the ceiling before entries are read, or
  // the decoder would run out of bytes instead of reporting too many keys.
  for (const std::uint8_t b : {0xff, 0xff, 0xff, 0x0f}) hugeCount.push_back(b);  // keys: a huge count
  const Case cases[] = {
      {"a click on no button", withCheck(strip(encodeReplay(clickOnNothing))), "a click names no button"},
      {"a remainder past a step", withCheck(strip(encodeReplay(badRemainder))), "remainder is out of range"},
      {"level 0", withCheck(strip(encodeReplay(badLevel))), "the level is out of range"},
      {"a count past the ceiling", withCheck(hugeCount), "too many saved keys"},
  };
  for (const Case& c : cases) {
    auto decoded = decodeReplay(c.bytes, "run.blreplay");
    ASSERT_FALSE(decoded) << c.name;
    EXPECT_NE(decoded.error().find(c.says), std::string::npos) << c.name << ": " << decoded.error();
  }
}

TEST(ReplayFileTest, FilesAreWrittenWholeAndReadBack) {
  // The process id keeps test processes running at the same time out of each other's folder.
  // Removing it first clears what a failed ASSERT may have left behind, and does nothing if it is
  // not there.
  const auto dir = std::filesystem::temp_directory_path() / ("replay-file-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Neither the folder nor its replays subfolder exists yet, so writing has to create both.
  const std::string path = (dir / "replays" / "last-1-7.blreplay").string();
  ASSERT_TRUE(writeReplayFile(path, sampleReplay()));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  auto read = readReplayFile(path);
  ASSERT_TRUE(read) << read.error();
  expectSame(sampleReplay(), read.value());
  auto missing = readReplayFile((dir / "none.blreplay").string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("none.blreplay: no replay file there"), std::string::npos) << missing.error();
  auto folder = readReplayFile(dir.string());
  EXPECT_FALSE(folder);
  std::filesystem::remove_all(dir);
}

TEST(ReplayFileTest, TheBestRunIsTheCompletedOneWithMostTimeLeft) {
  Replay done;
  done.completed = true;
  done.timeLeftSeconds = 40.0;
  Replay faster = done;
  faster.timeLeftSeconds = 41.0;
  // Not completed, yet with more time left than the others, so comparing time alone would pick it.
  Replay failed;
  failed.timeLeftSeconds = 100.0;
  struct Case {
    const Replay* candidate;
    const Replay* best;
    bool better;
  };
  // A completed run beats having no best at all, while a failed one does not. Equal times are not
  // better, so the earlier best is kept on a tie.
  const Case cases[] = {
      {&done, nullptr, true},  {&failed, nullptr, false}, {&done, &failed, true},  {&faster, &done, true},
      {&done, &faster, false}, {&done, &done, false},     {&failed, &done, false},
  };
  for (const Case& c : cases) EXPECT_EQ(betterRun(*c.candidate, c.best), c.better);
}

}  // namespace
}  // namespace bl::content
