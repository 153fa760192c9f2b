/*
 * Pairs each wheel mesh with a wheel collider at start, then lets the physics result drive the
 * meshes every frame. Steering wheels go through steer, the others through roll; both spin the
 * mesh by the collider's rpm and correct its height only while the collider reports ground
 * contact. In the air a wheel keeps its last height. The collider is a sibling of the mesh, so
 * turning the mesh does not turn the collider.
 */
#include "vehicle/MoveWheels.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace bl {

namespace {

// Degrees a wheel turns in `seconds` at `rpm`.
float spinDegrees(float rpm, float seconds) { return rpm / 60.0f * 360.0f * seconds; }

}  // namespace

WheelColliderSettings MoveWheels::colliderSettings(float radius) {
  return {.radius = radius,
          .suspensionDistance = 0.6f,
          .suspensionSpring = {.spring = 6000.0f, .damper = 600.0f, .targetPosition = 0.0f},
          .forwardFriction = {.extremumSlip = 0.09056766f,
                              .extremumValue = 799.9999f,
                              .asymptoteSlip = 0.543406f,
                              .asymptoteValue = 300.0f,
                              .stiffness = 0.82f},
          .sidewaysFriction = {.extremumSlip = 0.1f,
                               .extremumValue = 2000.0f,
                               .asymptoteSlip = 3.0f,
                               .asymptoteValue = 600.0f,
                               .stiffness = 1.9f},
          .center = {0.0f, 0.39f, 0.0f}};
}

WheelCollider* MoveWheels::createCollider(GameObject& mesh) {
  const MeshRenderer* renderer = mesh.getComponent<MeshRenderer>();
  BL_ASSERT(renderer != nullptr, "a wheel mesh of MoveWheels needs a renderer to be measured");
  Transform& wheel = mesh.transform();
  GameObject& object = mesh.scene().createObject(mesh.name() + "Collider");
  object.transform().setPosition(wheel.position());
  object.transform().setParent(wheel.parent(), true);
  object.transform().setRotation(wheel.rotation());
  // The height is taken along the world's y axis, so the radius depends on how the model stands at
  // start. A wheel 1.0 high gets a radius of 0.5.
  const Bounds bounds = renderer->worldBounds();
  return &object.addComponent<WheelCollider>(colliderSettings((bounds.max.y - bounds.min.y) * 0.5f));
}

void MoveWheels::onStart() {
  for (const auto& [meshes, pairs] :
       {std::pair{&WheelsThatSteer, &_wheelsThatSteer}, std::pair{&WheelsWithoutSteer, &_wheelsWithoutSteer}}) {
    pairs->clear();
    for (const Handle<GameObject>& mesh : *meshes) {
      // An empty mesh handle gets no pair, so the pair list can be shorter than the mesh list and
      // its indexes need not match.
      if (GameObject* m = mesh.get()) pairs->emplace_back(m, createCollider(*m));
    }
  }
}

void MoveWheels::steer(Transform& mesh, const WheelCollider& collider) const {
  const glm::vec3 e = mesh.localEulerAngles();
  // The yaw is set outright, not added, so steering does not build up over frames. With no roll, a
  // steer angle of 20 gives a yaw of 20.
  mesh.setLocalEulerAngles({e.x, collider.steerAngle() - e.z, e.z});
  // At 60 rpm a frame of 0.02 s turns the wheel 7.2 degrees.
  mesh.rotateAroundOwnAxis({1.0f, 0.0f, 0.0f}, spinDegrees(collider.rpm(), time().deltaTime()));
  if (const std::optional<WheelHit> hit = collider.groundHit()) {
    // d is the height of the wheel's centre above the contact along the body's up axis. With d 0.6
    // and radius 0.5 the mesh drops by 0.1.
    const float d = glm::dot(mesh.position() - hit->point, transform().up());
    const glm::vec3 p = mesh.localPosition();
    mesh.setLocalPosition({p.x, p.y - (d - collider.radius()), p.z});
    log::debug("Hitting Ground");
  } else {
    log::debug(" NOT Hitting Ground");
  }
}

void MoveWheels::roll(Transform& mesh, const WheelCollider& collider) const {
  mesh.rotateAroundOwnAxis({1.0f, 0.0f, 0.0f}, spinDegrees(collider.rpm(), time().deltaTime()));
  if (const std::optional<WheelHit> hit = collider.groundHit()) {
    // The centre stands one radius above the contact; across and along the body the wheel keeps its place (taking
    // the parent's up vector as the whole position would pull every wheel to the middle of the body).
    const Transform* parent = mesh.parent();
    // The contact is brought into the parent's space because the local position is set there. A
    // contact at y -0.3 with radius 0.5 puts the centre at 0.2.
    const glm::vec3 contact = parent != nullptr ? parent->inverseTransformPoint(hit->point) : hit->point;
    const glm::vec3 p = mesh.localPosition();
    mesh.setLocalPosition({p.x, contact.y + collider.radius(), p.z});
  }
}

void MoveWheels::onUpdate() {
  for (const auto& [mesh, collider] : _wheelsThatSteer) {
    GameObject* m = mesh.get();
    const WheelCollider* c = collider.get();
    // Either handle may have gone null since the start; that pair is then skipped.
    if (m != nullptr && c != nullptr) steer(m->transform(), *c);
  }
  for (const auto& [mesh, collider] : _wheelsWithoutSteer) {
    GameObject* m = mesh.get();
    const WheelCollider* c = collider.get();
    if (m != nullptr && c != nullptr) roll(m->transform(), *c);
  }
}

}  // namespace bl
