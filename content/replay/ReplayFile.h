#pragma once
// A recorded run of one level: where it started from and what reached the vehicle and the level at each step, in a
// compact binary file of a few kilobytes (`encodeReplay` / `decodeReplay`).
//
// What a run starts from: the level (chapter, level, vehicle) and the hash of its data (levelDataHash), the seed of
// the game's random source and the number its sequence restarted from when the level was built, the fixed step's
// remainder at that moment, the game's static state that the level reads, and every key of the store.
// What it is made of, counted from the level's first frame (the one whose early phase built it):
// - steps: the driven vehicle's input in each physics step (throttle, brake, steer quantised to 1/127, the handbrake),
//   stored as the steps where it changes;
// - frames: the buttons pointers clicked (by their path in the scene) and the actions pressed, per frame;
// - poses: the driven vehicle's pose every kPoseEverySteps steps, for the ghost.
// How it ended: its summary line (as the autopilot prints it) and a hash of the final state.
//
// The file: "BLRP", a format version, then the fields as little-endian varints and raw floats, then a 64-bit check
// of everything before it. decodeReplay reads defensively: a size limit, every count and length checked against
// what is left and against its own ceiling, and a damaged, truncated or foreign file is an error that says what is
// wrong, never a crash.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Result.h"
#include "platform/store/Store.h"

namespace bl::content {

inline constexpr std::uint32_t kReplayVersion = 1;
inline constexpr std::size_t kMaxReplayBytes = 8u << 20;
// One pose for the ghost every this many steps (5 a second).
inline constexpr std::uint32_t kPoseEverySteps = 10;

// The vehicle's input as a replay holds it: exactly what the vehicle drove with.
struct ReplayInput {
  std::int8_t throttle = 0;  // −127…127 for −1…1
  std::int8_t brake = 0;     // 0…127
  std::int8_t steer = 0;     // −127…127
  bool handbrake = false;
  friend bool operator==(const ReplayInput&, const ReplayInput&) = default;
};

struct ReplayStep {
  std::uint64_t step = 0;  // from the level's first step; the input holds until the next entry
  ReplayInput input;
  friend bool operator==(const ReplayStep&, const ReplayStep&) = default;
};

struct ReplayFrameEvent {
  enum class Kind : std::uint8_t { Click = 0, Action = 1 };
  std::uint64_t frame = 0;  // from the level's first frame
  Kind kind = Kind::Click;
  std::uint32_t value = 0;  // Click: an index into paths; Action: the action's number
  friend bool operator==(const ReplayFrameEvent&, const ReplayFrameEvent&) = default;
};

struct ReplayPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  friend bool operator==(const ReplayPose&, const ReplayPose&) = default;
};

// The game's static state a level reads (GameConstant, PlayerPrefTags, the advert counter).
struct ReplayGameState {
  int screenNo = 0;
  int vehicleNo = 0;
  int currentChapter = 0;
  int sceneChange = 0;
  int adCounter = 0;
  bool isWatchVedioLevel = false;
  bool isMusicOn = true;
  bool isSoundOn = true;
  friend bool operator==(const ReplayGameState&, const ReplayGameState&) = default;
};

struct Replay {
  int chapter = 0;
  int level = 1;
  int vehicle = 1;
  std::uint64_t levelDataHash = 0;
  std::uint32_t seed = 1;
  std::uint32_t sequenceSeed = 1;
  double fixedStepRemainder = 0.0;
  std::string driver;  // who drove: "normal" or "cautious" (the autopilot's styles), "player"
  ReplayGameState gameState;
  std::vector<Store::Entry> store;
  std::vector<std::string> paths;  // the clicked buttons
  std::vector<ReplayStep> steps;
  std::vector<ReplayFrameEvent> events;
  std::vector<ReplayPose> poses;
  // How it ended.
  bool completed = false;
  double timeLeftSeconds = 0.0;  // the level clock when the outcome came
  std::uint64_t frames = 0;      // the level's frames up to the end of the recording
  std::uint64_t finalStateHash = 0;
  std::string summary;
};

// Ceilings that keep a decoded replay bounded (a level's longest run is far inside them).
inline constexpr std::size_t kMaxReplaySteps = 50u * 60u * 60u * 4u;  // four hours of steps
inline constexpr std::size_t kMaxReplayEvents = 1u << 16;
inline constexpr std::size_t kMaxReplayPaths = 4096;
inline constexpr std::size_t kMaxReplayStoreKeys = 4096;
inline constexpr std::size_t kMaxReplayText = 4096;

ReplayInput quantiseInput(float throttle, float brake, float steer, bool handbrake);
float throttleOf(const ReplayInput& input);
float brakeOf(const ReplayInput& input);
float steerOf(const ReplayInput& input);

std::vector<std::uint8_t> encodeReplay(const Replay& replay);
// `label` names the file in the messages: "best-0-3.blreplay: truncated in the steps".
Result<Replay> decodeReplay(std::span<const std::uint8_t> bytes, std::string_view label);

// Reads and decodes a file, refusing one larger than kMaxReplayBytes before reading it; the message names the path.
Result<Replay> readReplayFile(const std::string& path);
// Writes through a temporary file beside it and a rename, so a crash never leaves half a replay.
Status writeReplayFile(const std::string& path, const Replay& replay);

// 64-bit FNV-1a, the hash of level data, states and the file's check.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull);

}  // namespace bl::content
