/*
 * Feeds a decoded replay into the running game and judges whether the run came out the same.
 * prepare() fills the store and game state before the scene loads; beginLevel() then restores the
 * random sequence and step remainder and takes the start counters that later frame and step
 * numbers are measured from. Physics steps pull recorded input through onDrivenStep(), frame
 * begins press recorded clicks, and frame ends tap the next frame's actions and look for the end.
 * finish() compares the result and asks the engine to quit.
 */
#include "content/replay/ReplayPlayer.h"

#include <ostream>

#include "content/replay/LevelDataHash.h"
#include "level/GameplayScript.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/PrefKeys.h"

namespace bl::content {

ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay, std::ostream& out)
    : engine_(engine), replay_(std::move(replay)), out_(out) {}

// The kit keeps a plain pointer to this object as its tap, so it must be cleared before the object
// goes.
ReplayPlayer::~ReplayPlayer() { detach(); }

void ReplayPlayer::detach() {
  // The identity check leaves a tap that someone else has set since then in place.
  if (auto* kit = engine_.services().get<VehicleKit>(); kit != nullptr && kit->inputTap() == this) {
    kit->setInputTap(nullptr);
  }
}

Status ReplayPlayer::check(const Replay& replay, const std::filesystem::path& assetsDir, std::string_view label) {
  auto hash = levelDataHash(assetsDir, replay.chapter, replay.level, replay.vehicle);
  const std::string where = std::string(label) + ": chapter " + std::to_string(replay.chapter) + " level " +
                            std::to_string(replay.level) + " with vehicle " + std::to_string(replay.vehicle);
  if (!hash) return fail(where + ": " + hash.error());
  if (hash.value() != replay.levelDataHash) {
    return fail(where + ": the level data has changed since this run was recorded, so it cannot be played again");
  }
  return {};
}

// Writes only the recorded keys; a key the store already holds and the recording lacks stays as it
// is.
void ReplayPlayer::prepare(Store& store) const {
  for (const Store::Entry& e : replay_.store) {
    switch (e.type) {
      case ValueType::Int: store.setInt(e.key, e.intValue); break;
      case ValueType::Float: store.setFloat(e.key, e.floatValue); break;
      case ValueType::String: store.setString(e.key, e.stringValue); break;
    }
  }
  replay::applyGameState(replay_.gameState);
}

void ReplayPlayer::beginLevel() {
  if (started_) return;  // a level the replay restarts is not the recorded run any more
  started_ = true;
  // Applied again here because whatever ran between prepare() and the build may have changed this
  // state.
  replay::applyGameState(replay_.gameState);
  engine_.random().restartSequence(replay_.sequenceSeed);
  engine_.setFixedStepRemainderSeconds(replay_.fixedStepRemainder);
  startFrame_ = engine_.time().frameCount();
  startStep_ = engine_.time().fixedStepCount();
  xpBefore_ = engine_.services().require<Store>().getInt(keys::kXp, keys::kXpDefault);
  if (auto* kit = engine_.services().get<VehicleKit>()) kit->setInputTap(this);
}

VehicleInput ReplayPlayer::onDrivenStep(const VehicleInput& /*player*/) {
  // The minus one makes the first step after beginLevel() step 0: with startStep_ at 500, a count
  // of 501 gives 0.
  const std::uint64_t step = engine_.time().fixedStepCount() - startStep_ - 1;
  // Entries mark changes only, so the last one reached stays in force. With entries at steps 0, 12
  // and 40, steps 12 to 39 drive with the second.
  while (nextStep_ < replay_.steps.size() && replay_.steps[nextStep_].step <= step) {
    input_ = replay_.steps[nextStep_].input;
    ++nextStep_;
  }
  return {.throttle = throttleOf(input_),
          .brake = brakeOf(input_),
          .steer = steerOf(input_),
          .handbrake = input_.handbrake};
}

void ReplayPlayer::onFrameBegin(Engine& /*engine*/) {
  if (!started_ || finished_) return;
  // Clicks come where the UI dispatched them, right after it.
  const std::uint64_t frame = engine_.time().frameCount() - startFrame_;
  for (std::size_t i = nextEvent_; i < replay_.events.size() && replay_.events[i].frame <= frame; ++i) {
    const ReplayFrameEvent& e = replay_.events[i];
    // This frame's actions were already tapped at the end of the previous frame, so only clicks
    // are left to play.
    if (e.frame != frame || e.kind != ReplayFrameEvent::Kind::Click) continue;
    const std::string& path = replay_.paths[e.value];
    if (Button* button = replay::findButton(engine_, path)) {
      button->press();
    } else {
      log::warn("replay: frame {}: no button {}", frame, path);
    }
  }
  while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame) ++nextEvent_;
}

void ReplayPlayer::onFrameEnd(Engine& /*engine*/) {
  if (!started_ || finished_) return;
  // Frames count from 0, so this is both the number of frames finished and the number of the next
  // one: at the end of frame 0 it is 1.
  const std::uint64_t done = engine_.time().frameCount() - startFrame_ + 1;
  // Actions count from the frame after a tap: the next frame's are tapped now.
  if (auto* input = engine_.services().get<InputSystem>()) {
    // Looks ahead without moving nextEvent_, because the next frame's clicks still have to be
    // found by onFrameBegin().
    for (std::size_t i = nextEvent_; i < replay_.events.size() && replay_.events[i].frame <= done; ++i) {
      const ReplayFrameEvent& e = replay_.events[i];
      if (e.frame == done && e.kind == ReplayFrameEvent::Kind::Action && e.value < kActionCount) {
        input->virtualInput().press(static_cast<Action>(e.value));
      }
    }
  }
  if (watch_.update(engine_)) {
    finish(true);
    return;
  }
  const bool leftRun = replay_.summary.find(replay::kLeftCause) != std::string::npos;
  // A left run has no outcome to wait for, so its frame count ends it. For 500 recorded frames, a
  // left run stops at 500 and any other without an outcome at 1101.
  if ((leftRun && done >= replay_.frames) || done > replay_.frames + kOverrunFrames) finish(false);
}

void ReplayPlayer::finish(bool settled) {
  finished_ = true;
  detach();
  Store& store = engine_.services().require<Store>();
  const GameplayScript* level = GameplayScript::gsh.get();
  const double timeLeft =
      watch_.hasOutcome() ? watch_.timeLeft() : (level != nullptr ? static_cast<double>(level->totalTime) : 0.0);
  summary_ = summaryLine({.completed = settled && watch_.completed(),
                          .cause = settled ? watch_.cause() : std::string(replay::kLeftCause),
                          .chapter = replay_.chapter,
                          .level = replay_.level,
                          .vehicle = replay_.vehicle,
                          .gameSeconds = watch_.started() ? watch_.gameSeconds(engine_) : 0.0,
                          .xpBefore = xpBefore_,
                          .xpAfter = store.getInt(keys::kXp, keys::kXpDefault),
                          .stars = (settled && watch_.completed()) && level != nullptr ? level->starsEarned() : 0,
                          .style = replay_.driver,
                          .timeLimitSeconds = watch_.timeLimit(),
                          .timeLeftSeconds = timeLeft,
                          .note = {}});
  const std::uint64_t hash = replay::finalStateHash(engine_, store);
  const std::uint64_t frames = engine_.time().frameCount() - startFrame_ + 1;
  // All three must match, so the same final state reached a frame later still counts as another
  // run.
  reproduced_ = hash == replay_.finalStateHash && frames == replay_.frames && summary_ == replay_.summary;
  if (!reproduced_) {
    log::error("replay: the run went another way than the recording (ended after {} frames, recorded {}; state {})",
               frames, replay_.frames, hash == replay_.finalStateHash ? "the same" : "different");
  }
  out_ << summary_ << std::endl;
  engine_.requestQuit(reproduced_ ? 0 : 1);
}

}  // namespace bl::content
