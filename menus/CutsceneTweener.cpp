/*
 * Flies a camera through a list of cuts in an endless loop. startCut builds the flight, its
 * completion starts nextCut, and nextCut waits, places the camera and calls startCut again. index
 * is the state they share.
 */
#include "menus/CutsceneTweener.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/tween/TweenSystem.h"

namespace bl {

// placeAtStart has no checks of its own, so its callers must ask this first; one cut with a
// missing transform rules out the whole list.
bool CutsceneTweener::cutsUsable() const {
  if (!cameraObject || CameraTransform.empty()) return false;
  for (const TransitionTween& cut : CameraTransform) {
    if (!cut.startingTransform || !cut.endingTransform) return false;
  }
  return true;
}

void CutsceneTweener::onEnable() {
  if (!cutsUsable()) {
    log::warn("CutsceneTweener on \"{}\": needs a camera and cuts with both transforms", gameObject().name());
    return;
  }
  index = 0;
  placeAtStart();
  startCut();
}

void CutsceneTweener::onDisable() { flight_.kill(); }

void CutsceneTweener::placeAtStart() {
  const Transform& start = CameraTransform[static_cast<std::size_t>(index)].startingTransform->transform();
  cameraObject->transform().setPositionAndRotation(start.position(), start.rotation());
}

void CutsceneTweener::startCut() {
  TweenSystem* tweens = menus_detail::tweens(engine(), "CutsceneTweener");
  if (tweens == nullptr || !cutsUsable()) return;
  const TransitionTween& cut = CameraTransform[static_cast<std::size_t>(index)];
  const Transform& end = cut.endingTransform->transform();
  Transform& camera = cameraObject->transform();
  flight_ = tweens->sequence();
  flight_.append(tweens->move(camera, end.position(), cut.tweenDuration));
  flight_.join(tweens->rotate(camera, end.rotation(), cut.tweenDuration));
  // Ties the flight to this component, which its completion callback uses through this.
  flight_.setLink(*this);
  flight_.onComplete([this] { startRoutine(nextCut()); });
}

Routine CutsceneTweener::nextCut() {
  // Moves on before the hold, so currentCut() already names the next cut during it; with three
  // cuts, 2 wraps to 0.
  index = index + 1 >= static_cast<int>(CameraTransform.size()) ? 0 : index + 1;
  co_await realSeconds(kHoldSeconds);
  // The camera or a transform may have gone during the hold.
  if (!cutsUsable()) co_return;
  placeAtStart();
  startCut();
}

// Runs even when the cuts are unusable. After 100 seconds of game time the rotation is 40.
void CutsceneTweener::onUpdate() {
  if (RenderWorld* world = RenderWorld::of(engine())) {
    if (SceneEnvironment* environment = world->environment(); environment != nullptr && environment->sky()) {
      environment->sky()->setFloat("_Rotation", static_cast<float>(time().time()) * kSkyDegreesPerSecond);
    }
  }
}

}  // namespace bl
