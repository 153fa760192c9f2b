#include "missions/TrailerCoupling.h"

#include "level/GameplayScript.h"
#include "missions/CheckPointScript.h"
#include "missions/JointScript.h"
#include "missions/TowedTrailer.h"
#include "missions/internal/MissionObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"

namespace bl {

void TrailerCoupling::onStart() {
  GameplayScript* level = GameplayScript::gsh.get();
  GameObject* vehicle = level != nullptr ? level->drivenVehicle() : nullptr;
  JointScript* hitch = joint.get();
  if (vehicle == nullptr || hitch == nullptr || !eye) {
    log::warn("TrailerCoupling: no driven vehicle, hitch or coupling eye; the trailer cannot be hitched");
    return;
  }
  Transform* towHitch = vehicle->transform().find(kTowHitchName);
  if (towHitch == nullptr) {
    log::warn("TrailerCoupling: \"{}\" has no \"{}\"", vehicle->name(), kTowHitchName);
    return;
  }
  towHitch->gameObject().setActive(true);
  const glm::vec3 hitchPoint = towHitch->localPosition();
  hitch->Front = vehicle;
  hitch->frontDrivesOn = true;
  if (GameObject* pose = hitch->FrontPos.get()) {
    // The tractor's root where its hitch point is the eye, facing the way the trailer does: on the ground, as the
    // hitch rides as high as the eye.
    const Transform& e = eye->transform();
    pose->transform().setPositionAndRotation(e.position() - e.rotation() * hitchPoint, e.rotation());
  }
  if (TowedTrailer* trailer = towed.get()) {
    trailer->tractor = vehicle;
    trailer->hitchPoint = hitchPoint;
  }
  frameTheTrailer();
  if (!checkpoint::atSecondStage(engine().services().require<Store>())) return;

  // Resuming: the hitched vehicle waits where the hitch put it, and the hitched stage has begun.
  if (const GameObject* pose = hitch->FrontPos.get()) {
    vehicle->transform().setPositionAndRotation(pose->transform().position(), pose->transform().rotation());
  }
  if (TowedTrailer* trailer = towed.get()) trailer->place();
  level->isTrailerAttached = true;
  // The controller wrote the level's own objective after the CheckPointScript's.
  if (level->dialogs.objectiveText) level->dialogs.objectiveText->setText(CheckPointScript::kObjective);
  wentOn_ = true;
  log::info("TrailerCoupling: the level resumes at its second stage, hitched");
  if (changeTarget) changeTarget();
}

void TrailerCoupling::onUpdate() {
  if (wentOn_) return;
  const JointScript* hitch = joint.get();
  const GameplayScript* level = GameplayScript::gsh.get();
  if (hitch == nullptr || !hitch->hitched() || level == nullptr) return;
  if (level->dialogs.ObjectiveDialog && level->dialogs.ObjectiveDialog->activeInHierarchy()) return;
  goOn();
}

void TrailerCoupling::frameTheTrailer() {
  if (framed_) return;
  framed_ = true;
  const JointScript* hitch = joint.get();
  GameObject* tractor = hitch != nullptr ? hitch->Front.get() : nullptr;
  if (auto* camera = tractor != nullptr ? tractor->getComponent<VehicleCameraConfig>() : nullptr) {
    camera->setDistance(camera->distance() + cameraBackMetres);
    camera->setHeight(camera->height() + cameraUpMetres);
  }
}

void TrailerCoupling::goOn() {
  wentOn_ = true;
  JointScript* hitch = joint.get();
  hitch->GoOn();
  // Closing the dialog releases the shared bus body only; any other tractor is released here.
  missions::freeze(hitch->Front.get(), false);
  if (changeTarget) changeTarget();
}

}  // namespace bl
