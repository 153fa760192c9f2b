#include "vehicle/WheelSpinners.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

namespace bl {

namespace {

constexpr glm::vec3 kAxle{1.0f, 0.0f, 0.0f};

float degreesPerFrameAt(float rpm) { return rpm / 60.0f * 360.0f; }

}  // namespace

void rotateWheel::onUpdate() {
  if (const WheelCollider* collider = gameObject().getComponent<WheelCollider>())
    transform().rotateAroundOwnAxis(kAxle, degreesPerFrameAt(collider->rpm()) * time().deltaTime());
}

void RotateWheelUsingWheelCollider::onUpdate() {
  const WheelCollider* collider = gameObject().getComponent<WheelCollider>();
  GameObject* target = wheel.get();
  if (collider != nullptr && target != nullptr)
    target->transform().rotateAroundOwnAxis(kAxle, degreesPerFrameAt(collider->rpm()));
}

void WheelRotate::onUpdate() { transform().rotateAroundOwnAxis(kAxle, kDegreesPerSecond * time().deltaTime()); }

void WheelRoation_ForCar::onStart() {
  if (gameObject().scene().name() == "Level1") stopRotation = true;
}

void WheelRoation_ForCar::onUpdate() {
  if (!stopRotation) transform().rotateAroundOwnAxis(kAxle, time().deltaTime() * speed);
}

void moveTyre::onCreate() { tyres = false; }

void moveTyre::onUpdate() {
  if (tyres) return;
  // The world z angle is the innermost of the Euler rotations (y, then x, then z): turning about the own z axis adds
  // to it, without a round trip through the angles for every wheel of the traffic each frame.
  transform().rotateAroundOwnAxis({0.0f, 0.0f, 1.0f}, time().deltaTime() * kDegreesPerSecond);
}

}  // namespace bl
