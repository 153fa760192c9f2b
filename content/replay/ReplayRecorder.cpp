// ReplayRecorder. Sections: files / the start / what happens / the end / the ghost.

#include "content/replay/ReplayRecorder.h"

#include "content/replay/LevelDataHash.h"
#include "level/GameplayScript.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"
#include "vehicle/FinalSelectedBus.h"
#include "vehicle/GhostVehicle.h"

namespace bl::content {

// ---- files

std::filesystem::path lastReplayPath(const std::filesystem::path& dataDir, int chapter, int level) {
  return dataDir / "replays" / ("last-" + std::to_string(chapter) + "-" + std::to_string(level) + ".blreplay");
}

std::filesystem::path bestReplayPath(const std::filesystem::path& dataDir, int chapter, int level) {
  return dataDir / "replays" / ("best-" + std::to_string(chapter) + "-" + std::to_string(level) + ".blreplay");
}

// An uncompleted run never becomes the best, and any completed one beats a missing or uncompleted
// best. Equal time left keeps the older run: 42.5 against 42.5 is false.
bool betterRun(const Replay& candidate, const Replay* best) {
  if (!candidate.completed) return false;
  if (best == nullptr || !best->completed) return true;
  return candidate.timeLeftSeconds > best->timeLeftSeconds;
}

// ---- the start

ReplayRecorder::ReplayRecorder(Engine& engine, ReplayRecorderSettings settings)
    : engine_(engine), settings_(std::move(settings)) {}

// Both the kit's tap and the UI's click observer refer to this object, so neither may outlive it.
ReplayRecorder::~ReplayRecorder() { detach(); }

void ReplayRecorder::detach() {
  if (auto* kit = engine_.services().get<VehicleKit>(); kit != nullptr && kit->inputTap() == this) {
    kit->setInputTap(nullptr);
  }
  // An empty observer replaces the lambda from beginLevel(), which captures this.
  if (auto* ui = engine_.services().get<UiSystem>()) ui->setClickObserver({});
}

void ReplayRecorder::beginLevel() {
  // The open run must be closed first: finish() reads the live state and replay_, and both are
  // about to be replaced.
  if (recording_) finish(true);  // a restart builds the scene again
  Store& store = engine_.services().require<Store>();
  Random& random = engine_.random();
  // Restarting from a fresh seed lets one number describe the whole sequence from here on. The
  // player hands the same number back to restartSequence(), so sequenceSeed() must be read after
  // this call.
  random.restartSequence(random.nextSeed());

  replay_ = Replay{};
  replay_.chapter = GameConstant::currentChapter;
  replay_.level = store.getInt(keys::kCurrentLevel, 1);
  replay_.vehicle = store.getInt(keys::kSelectedBus, keys::kSelectedBusDefault);
  replay_.seed = random.seed();
  replay_.sequenceSeed = random.sequenceSeed();
  replay_.fixedStepRemainder = engine_.fixedStepRemainderSeconds();
  replay_.driver = settings_.driver;
  replay_.gameState = replay::captureGameState();
  // Taken before the build runs, so the copy holds the values the level starts from and not what
  // its scripts write later.
  replay_.store = store.entries();
  // The hash covers the vehicle too, so chapter, level and vehicle must be filled in by now.
  auto hash = levelDataHash(settings_.assetsDir, replay_.chapter, replay_.level, replay_.vehicle);
  if (!hash) {
    // The build that follows reports the level data; a run of it is not recorded.
    log::warn("replay: not recording: {}", hash.error());
    // Leaves recording_ false and no hooks set, so the frame and step callbacks do nothing for
    // this run.
    return;
  }
  replay_.levelDataHash = hash.value();
  replay_.steps.reserve(kMaxReplaySteps / 64);
  replay_.poses.reserve(4096);
  xpBefore_ = store.getInt(keys::kXp, keys::kXpDefault);
  startFrame_ = engine_.time().frameCount();
  startStep_ = engine_.time().fixedStepCount();
  framesDone_ = 0;
  watch_ = {};
  recording_ = true;
  // While this is null no unloading scene matches it, so the previous scene going away does not
  // end the new run. onFrameEnd() fills it in.
  scene_ = nullptr;  // the scene being built becomes active at the end of this phase
  if (auto* kit = engine_.services().get<VehicleKit>()) kit->setInputTap(this);
  if (auto* ui = engine_.services().get<UiSystem>()) {
    ui->setClickObserver([this](Button& button) {
      // Once the event list is full further clicks are dropped, but the run itself goes on being
      // recorded.
      if (!recording_ || replay_.events.size() >= kMaxReplayEvents) return;
      const std::string path = replay::buttonPath(engine_, button);
      std::uint32_t index = 0;
      while (index < replay_.paths.size() && replay_.paths[index] != path) ++index;
      // Each path is stored once and events refer to it by index: clicking A, B, A gives two paths
      // and the values 0, 1, 0. Indices stay valid because paths are only appended.
      if (index == replay_.paths.size()) {
        // A click on a new path beyond the ceiling is dropped whole, so no event points past the
        // end of the list.
        if (replay_.paths.size() >= kMaxReplayPaths) return;
        replay_.paths.push_back(path);
      }
      replay_.events.push_back({engine_.time().frameCount() - startFrame_, ReplayFrameEvent::Kind::Click, index});
    });
  }
}

// ---- what happens

void ReplayRecorder::onFrameBegin(Engine& /*engine*/) {
  if (recording_) recordActions();
}

void ReplayRecorder::recordActions() {
  const InputSystem* input = engine_.services().get<InputSystem>();
  if (input == nullptr) return;
  for (std::size_t a = 0; a < kActionCount; ++a) {
    // The ceiling is tested for each action, since several pressed in one frame each add an event.
    if (!input->pressed(static_cast<Action>(a)) || replay_.events.size() >= kMaxReplayEvents) continue;
    replay_.events.push_back(
        {engine_.time().frameCount() - startFrame_, ReplayFrameEvent::Kind::Action, static_cast<std::uint32_t>(a)});
  }
}

VehicleInput ReplayRecorder::onDrivenStep(const VehicleInput& player) {
  // Quantised before the comparison below, so a change too small to alter the stored values adds
  // no entry.
  const ReplayInput held = quantiseInput(player.throttle, player.brake, player.steer, player.handbrake);
  if (recording_) {
    // Numbered as the player numbers its steps: the first step after beginLevel() is 0. Both sides
    // must keep the same offset or inputs would land a step off.
    const std::uint64_t step = engine_.time().fixedStepCount() - startStep_ - 1;
    // Only changes are stored, and the first step always gets an entry. The same input held for
    // steps 0 to 99 takes one entry.
    if ((replay_.steps.empty() || replay_.steps.back().input != held) && replay_.steps.size() < kMaxReplaySteps) {
      replay_.steps.push_back({step, held});
    }
  }
  // The vehicle drives with what the replay will give it again.
  return {.throttle = throttleOf(held), .brake = brakeOf(held), .steer = steerOf(held), .handbrake = held.handbrake};
}

void ReplayRecorder::onFixedStep(Engine& /*engine*/, float /*stepSeconds*/) {
  if (!recording_) return;
  const std::uint64_t step = engine_.time().fixedStepCount() - startStep_ - 1;
  // Poses fall on steps 0, 10, 20 and so on, so a pose's index times kPoseEverySteps gives its
  // step.
  if (step % kPoseEverySteps != 0 || replay_.poses.size() > kMaxReplaySteps / kPoseEverySteps) return;
  const GameObject* vehicle = FinalSelectedBus::drivenVehicle();
  if (vehicle == nullptr) {
    // With no vehicle a pose is still added, repeating the last one or the default, because
    // skipping it would shift every later pose to an earlier step.
    replay_.poses.push_back(replay_.poses.empty() ? ReplayPose{} : replay_.poses.back());
    return;
  }
  const Transform& t = vehicle->transform();
  replay_.poses.push_back({t.position(), t.rotation()});
}

// ---- the end

void ReplayRecorder::onFrameEnd(Engine& /*engine*/) {
  if (!recording_) return;
  if (scene_ == nullptr) scene_ = &engine_.activeScene();
  // Set before the watch is asked, since finish() stores it as the run's length. If the scene
  // unloads later, it still holds the last frame that ended.
  framesDone_ = engine_.time().frameCount() - startFrame_ + 1;
  // Remembered before update() so the ghost is created once, in the frame where the watch first
  // reports a start.
  const bool wasStarted = watch_.started();
  if (watch_.update(engine_)) {
    finish(false);
    return;
  }
  if (!wasStarted && watch_.started()) showGhost();
}

void ReplayRecorder::onSceneUnloading(Engine& /*engine*/, Scene& scene) {
  // Other scenes may unload during a run; only the one being recorded ends it.
  if (recording_ && &scene == scene_) finish(true);
}

void ReplayRecorder::finishOpen() {
  if (recording_) finish(true);
}

void ReplayRecorder::finish(bool left) {
  // Cleared first, with the hooks, so nothing that follows adds to the run or ends it a second
  // time.
  recording_ = false;
  detach();
  Store& store = engine_.services().require<Store>();
  const GameplayScript* level = GameplayScript::gsh.get();
  replay_.completed = !left && watch_.completed();
  // Without an outcome the level's own clock is used, or 0 when the level script is already gone.
  replay_.timeLeftSeconds =
      watch_.hasOutcome() ? watch_.timeLeft() : (level != nullptr ? static_cast<double>(level->totalTime) : 0.0);
  replay_.frames = framesDone_;
  replay_.finalStateHash = replay::finalStateHash(engine_, store);
  // The player builds its line from the same fields and compares the text exactly, so a change to
  // one call must be made in the other.
  replay_.summary = summaryLine({.completed = replay_.completed,
                                 .cause = left ? std::string(replay::kLeftCause) : watch_.cause(),
                                 .chapter = replay_.chapter,
                                 .level = replay_.level,
                                 .vehicle = replay_.vehicle,
                                 .gameSeconds = watch_.started() ? watch_.gameSeconds(engine_) : 0.0,
                                 .xpBefore = xpBefore_,
                                 .xpAfter = store.getInt(keys::kXp, keys::kXpDefault),
                                 .stars = (replay_.completed) && level != nullptr ? level->starsEarned() : 0,
                                 .style = replay_.driver,
                                 .timeLimitSeconds = watch_.timeLimit(),
                                 .timeLeftSeconds = replay_.timeLeftSeconds,
                                 .note = {}});
  const auto last = lastReplayPath(settings_.dataDir, replay_.chapter, replay_.level);
  // A failed write of the last run is only logged, and the best run is still considered below.
  if (Status written = writeReplayFile(last.string(), replay_); !written) {
    log::warn("replay: {}", written.error());
  }
  const auto bestPath = bestReplayPath(settings_.dataDir, replay_.chapter, replay_.level);
  std::error_code error;
  std::optional<Replay> best;
  if (std::filesystem::exists(bestPath, error)) {
    // A best file that cannot be read leaves best empty, so the next completed run replaces it.
    if (auto read = readReplayFile(bestPath.string())) best = std::move(read).value();
  }
  if (betterRun(replay_, best ? &*best : nullptr)) {
    if (Status written = writeReplayFile(bestPath.string(), replay_); !written)
      log::warn("replay: {}", written.error());
  }
  log::info("replay: chapter {} level {} recorded, {} frames, {} inputs, {} bytes", replay_.chapter, replay_.level,
            replay_.frames, replay_.steps.size(), encodeReplay(replay_).size());
  // Moved only after both files and the log line have used it; the reset then gives replay_ a
  // defined empty value again.
  lastWritten_ = std::move(replay_);
  replay_ = Replay{};
}

// ---- the ghost

void ReplayRecorder::showGhost() {
  const Store& store = engine_.services().require<Store>();
  if (store.getInt(keys::kReplayGhost, keys::kReplayGhostDefault) == 0) return;
  const auto path = bestReplayPath(settings_.dataDir, replay_.chapter, replay_.level);
  std::error_code error;
  // No best run yet is the normal case for a new level, so it passes without a message.
  if (!std::filesystem::exists(path, error)) return;
  auto best = readReplayFile(path.string());
  if (!best) {
    log::warn("replay: no ghost: {}", best.error());
    return;
  }
  // The best run may have been made with another vehicle: it is its own level data (with its vehicle) that must be
  // unchanged for its poses to follow the roads there are now.
  const Replay& run = best.value();
  auto hash = levelDataHash(settings_.assetsDir, run.chapter, run.level, run.vehicle);
  // Compared with the hash stored in the best run, not this run's, since the two vehicles may
  // differ.
  if (!hash || hash.value() != run.levelDataHash) {
    log::info("replay: no ghost: the best run of chapter {} level {} was on other level data", replay_.chapter,
              replay_.level);
    return;
  }
  GameObject& object = engine_.activeScene().createObject("Best Run Ghost");
  auto& ghost = object.addComponent<GhostVehicle>();
  ghost.stepsPerPose = kPoseEverySteps;
  // Poses count from their own run's first step, so the ghost gets this run's start count to keep
  // both runs in step.
  ghost.firstStep = startStep_;
  for (const ReplayPose& pose : best.value().poses) ghost.poses.push_back({pose.position, pose.rotation});
}

}  // namespace bl::content
