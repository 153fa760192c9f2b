/*
 * Compares the stored speed with a threshold and switches both effects together.
 */
#include "vehicle/CarDustParticle.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

void CarDustParticle::onUpdate() {
  const Store* store = engine().services().get<Store>();
  const float speedKmh = store != nullptr ? store->getFloat(keys::kCarSpeed, keys::kCarSpeedDefault) : 0.0f;
  const bool dusty = speedKmh > kDustSpeedKmh;
  for (const Handle<GameObject>& effect : {p1, p2}) {
    // Only a change of state calls setActive; at exactly 5 km/h the effects are off.
    if (GameObject* object = effect.get(); object != nullptr && object->activeSelf() != dusty) object->setActive(dusty);
  }
}

}  // namespace bl
