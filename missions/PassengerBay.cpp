/*
 * Turns a vehicle standing in a trigger into a gauge that fills up and then hands over to a
 * derived bay's startScene. The trigger callbacks keep startFilling, and onUpdate weighs it with
 * isParked and the stored speed to reset the gauge, raise it or start the scene. startScene has to
 * set isParked, or a full gauge would start the scene again on the next frame. The static helpers
 * skip empty handles, so a scene can call them without checks.
 */
#include "missions/PassengerBay.h"

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"

namespace bl {

namespace {
bool isCar(const Collider& other) { return other.gameObject().compareTag("Car"); }
}  // namespace

void PassengerBay::onEnable() {
  startFilling = false;
  isParked = false;
}

void PassengerBay::onTriggerEnter(const Collider& other) {
  if (isCar(other)) startFilling = true;
}

void PassengerBay::onTriggerExit(const Collider& other) {
  if (!isCar(other)) return;
  startFilling = false;
  setGauge(0.0f);
}

void PassengerBay::onUpdate() {
  const Store* store = engine().services().get<Store>();
  // With no store the speed counts as 0, so the bay can still fill.
  const float speedKmh = store != nullptr ? store->getFloat(keys::kCarSpeed, keys::kCarSpeedDefault) : 0.0f;
  if (!startFilling || isParked || speedKmh >= kStoppedSpeedKmh) {
    setGauge(0.0f);
    return;
  }
  Image* gauge = parkingfill.get();
  // A frame of 0.1 s adds 0.03. An empty parkingfill takes the other branch, so the scene starts
  // on the first stopped frame without any filling.
  if (gauge != nullptr && gauge->fillAmount() < 1.0f) {
    gauge->setFillAmount(gauge->fillAmount() + kFillPerSecond * time().deltaTime());
  } else {
    startScene();
  }
}

void PassengerBay::setGauge(float amount) {
  if (Image* gauge = parkingfill.get()) gauge->setFillAmount(amount);
}

void PassengerBay::freezeVehicle(const Handle<GameObject>& playerTaxi, bool frozen) {
  const GameObject* body = playerTaxi.get();
  // Only the direct parent is searched for the rigid body.
  const Transform* parent = body != nullptr ? body->transform().parent() : nullptr;
  if (parent == nullptr) return;
  if (Rigidbody* rigidbody = parent->gameObject().getComponent<Rigidbody>()) rigidbody->setKinematic(frozen);
}

void PassengerBay::setActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

float PassengerBay::sceneSeconds(const Handle<GameObject>& fakeCar) {
  const GameObject* car = fakeCar.get();
  const Animation* animation = car != nullptr ? car->getComponent<Animation>() : nullptr;
  const AnimationState* clip = animation != nullptr ? animation->state(kSceneClip) : nullptr;
  return clip != nullptr ? clip->length() : 0.0f;
}

void PassengerBay::hideMarker() {
  if (auto* marker = gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
}

}  // namespace bl
