/*
 * Moves a trailer kinematically behind its tractor, with the axle position as the only memory that
 * shapes its path. place() sets that position from the tractor's heading, and follow() then
 * updates it from each new hitch position. Without a tractor both leave everything as it is.
 */
#include "missions/TowedTrailer.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Transform.h"

namespace bl {

namespace {

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

float yawDegreesOf(glm::vec2 direction) { return glm::degrees(std::atan2(direction.x, direction.y)); }

}  // namespace

void TowedTrailer::place() {
  const GameObject* t = tractor.get();
  if (t == nullptr) return;
  const glm::vec2 forward = flat(t->transform().forward());
  const glm::vec2 heading = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec2(0.0f, 1.0f);
  axle_ = flat(t->transform().transformPoint(hitchPoint)) - heading * axleMetres;
  follow();
}

void TowedTrailer::follow() {
  const GameObject* t = tractor.get();
  if (t == nullptr) return;
  const glm::vec3 hitch = t->transform().transformPoint(hitchPoint);
  const glm::vec2 eye = flat(hitch);
  glm::vec2 towards = eye - axle_;
  // With the eye on top of the axle there is no direction to normalize, so the tractor's heading
  // stands in, then +z.
  if (glm::length(towards) < 1e-4f) towards = flat(t->transform().forward());
  if (glm::length(towards) < 1e-4f) towards = {0.0f, 1.0f};
  towards = glm::normalize(towards);
  const glm::vec2 axle = eye - towards * axleMetres;
  // Measured along the trailer before axle_ is overwritten; backing up gives a negative distance
  // and turns the wheels back.
  const float rolled = glm::dot(axle - axle_, towards);
  axle_ = axle;
  transform().setPositionAndRotation({eye.x, t->transform().position().y, eye.y},
                                     glm::quat(glm::radians(glm::vec3(0.0f, yawDegreesOf(towards), 0.0f))));
  if (wheelRadiusMetres <= 0.0f) return;
  // With a radius of 0.5 m, rolling 0.5 m is one radian, about 57.3 degrees.
  wheelTurnDegrees_ = std::fmod(wheelTurnDegrees_ + glm::degrees(rolled / wheelRadiusMetres), 360.0f);
  for (const Handle<GameObject>& wheel : wheels) {
    if (wheel) wheel->transform().setLocalEulerAngles({wheelTurnDegrees_, 0.0f, 0.0f});
  }
}

float TowedTrailer::articulationDegrees() const {
  const GameObject* t = tractor.get();
  if (t == nullptr) return 0.0f;
  const glm::vec2 trailer = flat(transform().forward());
  const glm::vec2 front = flat(t->transform().forward());
  // Yaws of 170 and -170 differ by 340, which the loops bring to -20.
  float angle = yawDegreesOf(front) - yawDegreesOf(trailer);
  while (angle > 180.0f) angle -= 360.0f;
  while (angle < -180.0f) angle += 360.0f;
  return angle;
}

}  // namespace bl
