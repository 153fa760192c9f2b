#pragma once
// Utilss: conversions for screens laid out in the 960 x 640 design space (landscape), and two device tests.
//
// `screen` is the current screen size in pixels (Utilss::screenSize gives it for a running engine). Arithmetic is
// single precision, in the order of each formula, so results match the design's figures to the last bit.
// Stateless apart from the back-key query an instance is given. Main thread only.

#include <functional>
#include <utility>

#include <glm/glm.hpp>

#include "platform/device/NetworkReachability.h"

namespace bl {

class Engine;
class Transform;

class Utilss {
 public:
  static constexpr float kDesignWidth = 960.0f;
  static constexpr float kDesignHeight = 640.0f;
  // Headless runs have no window; they lay out for this size.
  static constexpr glm::ivec2 kHeadlessScreen{1280, 720};

  // The framebuffer's size when a renderer is running, otherwise kHeadlessScreen.
  static glm::ivec2 screenSize(const Engine& engine);

  // ((valX / 960) * 100) / 100 * width: a design x or width in pixels.
  static float getX(float valX, glm::ivec2 screen);
  // ((valY / 640) * 100) / 100 * height: a design y or height in pixels.
  static float getY(float valY, glm::ivec2 screen);
  static float percX(float valX, glm::ivec2 screen) { return getX(valX, screen); }
  static float percY(float valY, glm::ivec2 screen) { return getY(valY, screen); }
  // valX * 640 / 960 * width / height: a horizontal value corrected for the aspect ratio against 3:2.
  static float getMultiResX(float valX, glm::ivec2 screen);
  // valY * 960 / 640 * height / width.
  static float getMultiResY(float valY, glm::ivec2 screen);
  static float getMultiObjPosX(float x, glm::ivec2 screen);
  // (x corrected as getMultiObjPosX, y, z).
  static glm::vec3 getVector3(glm::vec3 vect, glm::ivec2 screen);
  // The local scale x corrected as getMultiObjPosX.
  static float getMultiObjectX(const Transform& obj, glm::ivec2 screen);
  // Local scale y * 960 / 640 * width / height (width over height, like the x operations).
  static float getMultiObjectY(const Transform& obj, glm::ivec2 screen);
  // Corrects the local scale x, then the local position x, as getMultiObjPosX; y and z stay.
  static void makeMultiresObject(Transform& obj, glm::ivec2 screen);

  // Reachability through a local area network (tested first) or a carrier data network.
  static bool isInternetConnected(NetworkReachability reachability);

  // backKeyWentDown: true in the frame in which the back key (Escape) went down; none: never.
  explicit Utilss(std::function<bool()> backKeyWentDown = {}) : backKeyWentDown_(std::move(backKeyWentDown)) {}
  bool isBackKeyPressed() const { return backKeyWentDown_ && backKeyWentDown_(); }

 private:
  std::function<bool()> backKeyWentDown_;
};

}  // namespace bl
