#pragma once
// MinimapMarkers: the way-finding marks on the minimap. The minimap is a camera looking straight down, north up,
// drawing into a HUD frame; these are widgets inside that frame, placed every frame from world positions: an arrow
// at the player turned to its heading, a mark on the next bay still to reach and one on the destination. A bay
// outside the map is shown on the frame's edge, in its direction, so the player always sees which way to go.
//
// Bays are found by their tags among the active objects ("point" in driving order, then "Destination") once the
// level has shown them; a bay counts as reached when the driven vehicle comes within reachMetres of its centre,
// and then the mark moves on to the next. A destroyed bay (a completed level) hides its mark. Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Camera;
class RectTransform;

// Where a world offset from the map's centre lies in the frame, in the frame's units from its centre (+x east,
// +y north). orthographicSize is the camera's half height in metres; halfSize is the frame's drawn half size; a
// point beyond halfSize less marginUnits is pulled back along its direction onto that inner edge (clamped).
struct MinimapPoint {
  glm::vec2 position{0.0f};
  bool clamped = false;
};
MinimapPoint minimapPoint(glm::vec2 offsetMetres, float orthographicSize, glm::vec2 halfSize, float marginUnits);

class MinimapMarkers : public Component {
 public:
  // Wired on the scene: the minimap camera, its frame and the marks (children of the frame, anchored at its
  // centre). halfSize is the part of the frame the camera draws into, in the frame's units.
  Handle<Camera> mapCamera;
  Handle<RectTransform> frame;
  glm::vec2 halfSize{112.0f};
  float edgeMarginUnits = 12.0f;
  float reachMetres = 9.0f;
  Handle<RectTransform> heading;
  Handle<RectTransform> nextBay;
  Handle<RectTransform> destination;

  void onLateUpdate() override;

  // The bays found (none until the level shows them) and how many of the stops have been reached.
  std::size_t stopCount() const { return stops_.size(); }
  std::size_t stopsReached() const { return nextStop_; }

 private:
  void findBays();
  void place(RectTransform& mark, glm::vec3 world, glm::vec3 centre, float orthographicSize);

  std::vector<Handle<GameObject>> stops_;
  Handle<GameObject> destinationBay_;
  std::vector<GameObject*> found_;  // scratch for the search, kept so that searching allocates once
  std::size_t nextStop_ = 0;
  bool searched_ = false;
};

}  // namespace bl
