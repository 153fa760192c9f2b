/*
 * Converts design-space values to the current screen, either by stretching to its width or height
 * or by correcting for its aspect ratio. The functions take the screen size as an argument and
 * keep no state; only makeMultiresObject writes to a transform. The formulas divide by the
 * screen's height or width, so that side must not be 0.
 */
#include "state/Utilss.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Overlay.h"

namespace bl {

namespace {
float widthOf(glm::ivec2 screen) { return static_cast<float>(screen.x); }
float heightOf(glm::ivec2 screen) { return static_cast<float>(screen.y); }
}  // namespace

glm::ivec2 Utilss::screenSize(const Engine& engine) {
  if (const auto* target = engine.services().get<OverlayTarget>()) return target->framebufferSize();
  return kHeadlessScreen;
}

float Utilss::getX(float valX, glm::ivec2 screen) { return ((valX / 960.0f) * 100.0f) / 100.0f * widthOf(screen); }

float Utilss::getY(float valY, glm::ivec2 screen) { return ((valY / 640.0f) * 100.0f) / 100.0f * heightOf(screen); }

float Utilss::getMultiResX(float valX, glm::ivec2 screen) {
  // Evaluated left to right; folding 640 / 960 into one constant could change the last bit. On
  // 1280 x 720, 300 becomes 200, then about 355.6; on a 3:2 screen it stays 300.
  return valX * 640.0f / 960.0f * widthOf(screen) / heightOf(screen);
}

float Utilss::getMultiResY(float valY, glm::ivec2 screen) {
  return valY * 960.0f / 640.0f * heightOf(screen) / widthOf(screen);
}

float Utilss::getMultiObjPosX(float x, glm::ivec2 screen) {
  return x * 640.0f / 960.0f * widthOf(screen) / heightOf(screen);
}

glm::vec3 Utilss::getVector3(glm::vec3 vect, glm::ivec2 screen) {
  return {vect.x * 640.0f / 960.0f * widthOf(screen) / heightOf(screen), vect.y, vect.z};
}

float Utilss::getMultiObjectX(const Transform& obj, glm::ivec2 screen) {
  return obj.localScale().x * 640.0f / 960.0f * widthOf(screen) / heightOf(screen);
}

float Utilss::getMultiObjectY(const Transform& obj, glm::ivec2 screen) {
  return obj.localScale().y * 960.0f / 640.0f * widthOf(screen) / heightOf(screen);
}

// Multiplies what the transform holds now, so it must run once per object: on 1280 x 720 a second
// call would make the factor about 1.40 instead of 1.185.
void Utilss::makeMultiresObject(Transform& obj, glm::ivec2 screen) {
  glm::vec3 scale = obj.localScale();
  scale.x = scale.x * 640.0f / 960.0f * widthOf(screen) / heightOf(screen);
  obj.setLocalScale(scale);
  glm::vec3 position = obj.localPosition();
  position.x = position.x * 640.0f / 960.0f * widthOf(screen) / heightOf(screen);
  obj.setLocalPosition(position);
}

// Judges only the value passed in; no connection is tried.
bool Utilss::isInternetConnected(NetworkReachability reachability) {
  if (reachability == NetworkReachability::ReachableViaLocalAreaNetwork) return true;
  return reachability == NetworkReachability::ReachableViaCarrierDataNetwork;
}

}  // namespace bl
