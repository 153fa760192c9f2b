/*
 * Resolves a controller's state and parameter names to indices once, then steps each layer by
 * those indices every frame. setController fills values_ and layers_ in the controller's own
 * order, so one index serves both the definition and the running data. Every change of state goes
 * through enter, which rewinds the layer, binds the clip and poses the object. onUpdate calls
 * advance, which moves time and fires events, before it looks at that layer's transitions. Event
 * callbacks can call back into the animator, so state is checked again after them.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <limits>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace bl {

namespace {
// Both markers have the same value. They stay apart because validate has proved every named state
// exists, so a resolved `from` with this value can only mean any state.
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::size_t stateIndex(const AnimatorLayer& layer, std::string_view name) {
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == name) return i;
  }
  return kNone;
}

// currentStateName returns a reference, so its fallback has to outlive the call.
const std::string kNoState;
}  // namespace

Status Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  BL_ASSERT(controller != nullptr, "setController needs a controller");
  // Checked before any member changes, so a failure leaves the running controller whole. Success
  // also means that none of the lookups below can give kNone.
  if (Status valid = controller->validate(); !valid.ok()) {
    return fail("animator on \"" + gameObject().name() + "\": " + valid.error());
  }
  // Must be set before the transitions are resolved, because parameterIndex searches controller_.
  controller_ = std::move(controller);
  values_.clear();
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue ? 1 : 0);
  layers_.clear();
  layers_.resize(controller_->layers.size());
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayer& def = controller_->layers[l];
    Layer& layer = layers_[l];
    layer.defaultState = stateIndex(def, def.defaultState);
    layer.state = layer.defaultState;
    for (const AnimatorTransition& t : def.transitions) {
      // A missing exit time becomes -1, which onUpdate's `>= 0` test skips.
      Transition resolved{
          t.from.empty() ? kAny : stateIndex(def, t.from), stateIndex(def, t.to), {}, t.exitTime.value_or(-1.0f)};
      for (const AnimatorCondition& c : t.conditions)
        resolved.conditions.emplace_back(parameterIndex(c.parameter), c.value);
      layer.transitions.push_back(std::move(resolved));
    }
  }
  // While disabled, the layers only hold their default index; onEnable enters them later.
  if (isActiveAndEnabled()) {
    for (std::size_t l = 0; l < layers_.size(); ++l) enter(l, layers_[l].defaultState);
  }
  return {};
}

std::size_t Animator::parameterIndex(std::string_view name) const {
  if (controller_ == nullptr) return kNone;
  const auto& parameters = controller_->parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return i;
  }
  return kNone;
}

void Animator::setBool(std::string_view name, bool value) {
  const std::size_t index = parameterIndex(name);
  if (index == kNone) {
    log::warn("animator on \"{}\": no parameter \"{}\"", gameObject().name(), name);
    return;
  }
  values_[index] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
  const std::size_t index = parameterIndex(name);
  if (index == kNone) {
    log::warn("animator on \"{}\": no parameter \"{}\"", gameObject().name(), name);
    return false;
  }
  return values_[index] != 0;
}

const std::string& Animator::currentStateName(std::size_t layer) const {
  if (controller_ == nullptr || layer >= layers_.size()) return kNoState;
  return controller_->layers[layer].states[layers_[layer].state].name;
}

float Animator::normalizedTime(std::size_t layer) const {
  if (controller_ == nullptr || layer >= layers_.size()) return 0.0f;
  const AnimatorState& state = controller_->layers[layer].states[layers_[layer].state];
  // Avoids dividing by a zero length, and lets an exit time of up to 1 pass at once.
  if (state.clip == nullptr || state.clip->length() <= 0.0f) return 1.0f;
  const double length = state.clip->length();
  // Backward play counts time down from the length: with a length of 2 and time at 0.5, 1.5 has
  // been played, giving 0.75. A looping clip goes on below zero, so time -1 gives 1.5.
  const double played = state.speed < 0.0f ? length - layers_[layer].time : layers_[layer].time;
  return static_cast<float>(played / length);
}

void Animator::play(std::string_view state, std::size_t layer) {
  if (controller_ == nullptr || layer >= layers_.size()) {
    log::warn("animator on \"{}\": no layer {}", gameObject().name(), layer);
    return;
  }
  const std::size_t index = stateIndex(controller_->layers[layer], state);
  if (index == kNone) {
    log::warn("animator on \"{}\": no state \"{}\"", gameObject().name(), state);
    return;
  }
  enter(layer, index);
}

void Animator::enter(std::size_t layerIndex, std::size_t stateIndex) {
  // Counts entries on any layer, even into the same state, so that advance can tell that a
  // callback changed something.
  ++enterSerial_;
  Layer& layer = layers_[layerIndex];
  const AnimatorState& state = controller_->layers[layerIndex].states[stateIndex];
  layer.state = stateIndex;
  // Makes the next advance include an event placed exactly at the start time.
  layer.fresh = true;
  layer.time = (state.clip != nullptr && state.speed < 0.0f) ? state.clip->length() : 0.0;
  if (state.clip == nullptr) {
    layer.bound.clear();
    return;
  }
  state.clip->bind(gameObject(), layer.bound);
  // Poses the object at once, so the old state's pose does not linger until the next update.
  state.clip->sample(state.clip->wrapTime(layer.time, state.clip->wrapMode()), layer.bound);
}

void Animator::onEnable() {
  for (std::size_t l = 0; l < layers_.size(); ++l) enter(l, layers_[l].defaultState);
}

void Animator::onUpdate() {
  if (controller_ == nullptr) return;
  const float delta = useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  // The controller is held: an event may replace it.
  const std::shared_ptr<const AnimatorController> hold = controller_;
  for (std::size_t l = 0; l < layers_.size() && controller_ == hold && isActiveAndEnabled(); ++l) {
    advance(l, delta);
    // Tested before layers_ is indexed again: a callback that set another controller has rebuilt
    // the vector.
    if (controller_ != hold || !isActiveAndEnabled()) return;
    Layer& layer = layers_[l];
    for (const Transition& t : layer.transitions) {
      if (t.from != kAny && t.from != layer.state) continue;
      // Without this, an any-state transition would restart its own target every frame while its
      // conditions hold. A transition that names its `from` may still lead back to the same state.
      if (t.from == kAny && t.to == layer.state) continue;
      const bool conditionsHold = std::all_of(t.conditions.begin(), t.conditions.end(),
                                              [this](const auto& c) { return (values_[c.first] != 0) == c.second; });
      if (!conditionsHold) continue;
      // A clip that does not loop stops at 1, so a larger exit time is reached only by looping
      // clips.
      if (t.exitTime >= 0.0f && normalizedTime(l) < t.exitTime) continue;
      enter(l, t.to);
      break;
    }
  }
}

void Animator::advance(std::size_t layerIndex, float delta) {
  Layer& layer = layers_[layerIndex];
  const AnimatorState& state = controller_->layers[layerIndex].states[layer.state];
  if (state.clip == nullptr) return;
  const AnimationClip& clip = *state.clip;
  const WrapMode mode = clip.wrapMode();
  const double from = layer.time;
  double to = from + static_cast<double>(delta) * state.speed;
  // From 0.9 in a clip of length 1, a step of 0.2 stops at 1.0. A looping clip keeps 1.1, so
  // normalizedTime counts loops, and wrapTime folds it only for sampling.
  if (mode != WrapMode::Loop) to = std::clamp(to, 0.0, static_cast<double>(clip.length()));
  // Stored before the events fire: a callback may call play, and writing the time afterwards would
  // undo that rewind.
  layer.time = to;
  const bool includeFrom = layer.fresh;
  layer.fresh = false;
  clip.sample(clip.wrapTime(to, mode), layer.bound);
  if (clip.events().empty()) return;
  const std::shared_ptr<const AnimationClip> holdClip = state.clip;
  const unsigned serial = enterSerial_;
  GameObject& animated = gameObject();
  // The callback's result turns false once an event has made any layer enter a state or has
  // switched the animator off, since `from` and `to` may then describe a state that was left.
  clip.forEachEventPassed(from, to, includeFrom, mode, [&](const AnimationClip::Event& e) {
    e.callback(animated);
    return enterSerial_ == serial && isActiveAndEnabled();
  });
}

}  // namespace bl
