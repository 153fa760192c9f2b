#pragma once
// Game time. Scaled time drives gameplay, routines and delayed calls; unscaled time drives UI tweens and
// real-time waits. Values are seconds. Owned by the Engine, advanced once per frame before any hook runs.

#include <cstdint>

namespace bl {

class Time {
 public:
  static constexpr float kFixedDeltaSeconds = 0.02f;
  // A long hitch (a debugger, a slow load) is not replayed as one huge step.
  static constexpr float kMaxDeltaSeconds = 1.0f / 3.0f;

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled seconds since start.
  double time() const { return time_; }
  // Unscaled seconds since start (game frames' real time; in headless, the fixed frame steps).
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  // 0 freezes the world; pause uses 0.01. Negative values are clamped to 0.
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  float fixedDeltaTime() const { return kFixedDeltaSeconds; }
  std::uint64_t frameCount() const { return frameCount_; }
  // Fixed steps run since start; counted as each one begins, so a fixed-update hook reads its own step's number.
  std::uint64_t fixedStepCount() const { return fixedStepCount_; }
  // True while fixed-update hooks run.
  bool inFixedStep() const { return inFixedStep_; }

  // Engine only.
  void beginFrame(float realDeltaSeconds);
  void setInFixedStep(bool inStep) {
    if (inStep) ++fixedStepCount_;
    inFixedStep_ = inStep;
  }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
  std::uint64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace bl
