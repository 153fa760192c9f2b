/*
 * Places the minimap's marks from world positions in each late update. It searches for the bays
 * until a destination turns up, then moves nextStop_ along the stops as the vehicle reaches them.
 * All marks go through place, which uses minimapPoint to scale an offset into the frame and pull
 * it in at the edge.
 */
#include "world/MinimapMarkers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"

namespace bl {

MinimapPoint minimapPoint(glm::vec2 offsetMetres, float orthographicSize, glm::vec2 halfSize, float marginUnits) {
  // The half height in metres fills the half height in units: 112 units over 56 m is 2 units per
  // metre, so 30 m east lands at x = 60. A size of zero or less puts every point at the centre.
  const float unitsPerMetre = orthographicSize > 0.0f ? halfSize.y / orthographicSize : 0.0f;
  // World z is north, which is up on the map.
  MinimapPoint out{offsetMetres * unitsPerMetre, false};
  // A margin wider than the frame's half size leaves zero here, not a negative limit.
  const glm::vec2 inner = glm::max(halfSize - glm::vec2(marginUnits), glm::vec2(0.0f));
  const glm::vec2 size = glm::abs(out.position);
  // Scales both axes by the tighter ratio, which keeps the direction: with inner (100, 100), the
  // point (200, 50) has ratios 0.5 and 2 and becomes (100, 25). The value 1e30 means no limit and
  // avoids dividing by zero on an axis with no offset.
  if (size.x > inner.x || size.y > inner.y) {
    // Along the same direction, onto the inner rectangle's edge.
    const float scale = std::min(size.x > 0.0f ? inner.x / size.x : 1e30f, size.y > 0.0f ? inner.y / size.y : 1e30f);
    out.position *= scale;
    out.clamped = true;
  }
  return out;
}

void MinimapMarkers::findBays() {
  found_.clear();
  scene().findObjectsWithTag("Destination", found_);
  // Without a destination searched_ stays false, so the next late update searches again; the stops
  // are collected only together with a destination.
  if (found_.empty()) return;
  destinationBay_ = found_.front();
  found_.clear();
  scene().findObjectsWithTag("point", found_);
  stops_.clear();
  for (GameObject* stop : found_) stops_.emplace_back(stop);
  nextStop_ = 0;
  searched_ = true;
}

void MinimapMarkers::place(RectTransform& mark, glm::vec3 world, glm::vec3 centre, float orthographicSize) {
  const MinimapPoint point =
      minimapPoint({world.x - centre.x, world.z - centre.z}, orthographicSize, halfSize, edgeMarginUnits);
  mark.setAnchoredPosition(point.position);
  // A mark pulled onto the edge is drawn smaller: the bay is beyond the map.
  const float scale = point.clamped ? 0.8f : 1.0f;
  mark.transform().setLocalScale({scale, scale, 1.0f});
}

void MinimapMarkers::onLateUpdate() {
  const VehicleKit* kit = engine().services().get<VehicleKit>();
  const VehicleController* vehicle = kit != nullptr ? kit->drivenVehicle() : nullptr;
  const Camera* camera = mapCamera.get();
  if (!searched_) findBays();
  const bool shown = vehicle != nullptr && camera != nullptr;
  // The fallbacks only fill the variables: without a camera shown is false and nothing is placed.
  const float size = camera != nullptr ? camera->settings().orthographicSize : 1.0f;
  const glm::vec3 centre = camera != nullptr ? camera->transform().position() : glm::vec3(0.0f);

  if (RectTransform* arrow = heading.get()) {
    arrow->gameObject().setActive(shown);
    if (shown) {
      const Transform& t = vehicle->transform();
      place(*arrow, t.position(), centre, size);
      const glm::vec3 forward = t.forward();
      // Clockwise from north, as a compass reads; the UI turns counter-clockwise for positive angles.
      const float degrees = glm::degrees(std::atan2(forward.x, forward.z));
      // Heading east, forward is (1, 0, 0), which gives 90 degrees and a z angle of −90.
      arrow->transform().setLocalEulerAngles({0.0f, 0.0f, -degrees});
    }
  }

  GameObject* next = nullptr;
  if (shown) {
    const glm::vec3 at = vehicle->transform().position();
    // Skips stops that are gone or within reach, several in one frame if need be, and ends at the
    // first one farther away. Height is ignored. nextStop_ does not step back here, so driving
    // away from a reached bay does not bring its mark back.
    while (nextStop_ < stops_.size()) {
      GameObject* stop = stops_[nextStop_].get();
      if (stop != nullptr) {
        const glm::vec3 bay = stop->transform().position();
        if (glm::length(glm::vec2(bay.x - at.x, bay.z - at.z)) > reachMetres) {
          next = stop;
          break;
        }
      }
      ++nextStop_;
    }
  }
  GameObject* goal = destinationBay_.get();
  if (RectTransform* mark = nextBay.get()) {
    // Once the stops run out next is null, which hides this mark while the destination's can stay.
    mark->gameObject().setActive(shown && next != nullptr);
    if (shown && next != nullptr) place(*mark, next->transform().position(), centre, size);
  }
  if (RectTransform* mark = destination.get()) {
    mark->gameObject().setActive(shown && goal != nullptr);
    if (shown && goal != nullptr) place(*mark, goal->transform().position(), centre, size);
  }
}

}  // namespace bl
