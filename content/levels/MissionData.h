#pragma once
// Mission entries of a level: the typed form of a level's "missions" list, each entry {"kind": "<kind>", ...}.
// parseMissionEntry checks an entry's fields like every other field of a level file; an unknown kind or a bad field
// names the file, the level and the entry: `levels/chapter0.json: level 2: "missions"[0]: "kind" "foo" is unknown`.
//
// Kinds:
//   "passengers"  PassengerStopMission: the pick-up and drop-off bays, and the police car released at the drop-off
//                 with the way it chases along
//   "arrow"       GuidanceArrowMission: where the guidance arrow points first (the stop) and then (the destination)
//   "typedHint"   TypedHintMission: a hint typed out letter by letter at the start of the level
//   "hintImage"   HintImageMission: the hint image of the first plays
//   "fuelStation" FuelStationMission: a drive-through station across the lane, "pose" (the yaw is the way in)
//   "crashObject" CrashObjectMission: something that costs health when hit, "pose" and "shape" ("cone", "bollard",
//                 "parkedCar", "wall")
//   "barrier"     BarrierMission: a boom across the road that opens for the bus, "pose", "width" (default 14, at most
//                 kMaxBarrierMetres) and "style" ("gate": clips "OpenRod" / "CloseRod"; "lever": "LiftBoom" /
//                 "LowerBoom"; default "gate")
//   "checkpointMarker" CheckpointMarkerMission: a glowing arch the bus collects by driving through, "pose"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "content/levels/PlaceData.h"

namespace bl::content {

class FieldReader;

// What a mission entry may ask for.

inline constexpr float kMaxPoliceSpeedKmh = 150.0f;
inline constexpr std::size_t kMaxHintLetters = 200;
inline constexpr float kMaxBarrierMetres = 40.0f;

struct PassengerStopMission {
  static constexpr std::string_view kKind = "passengers";
  BayData pickUp;
  BayData dropOff;
  PoseData police;                     // where the police car waits, inactive, until the drop-off is done
  std::vector<glm::vec2> policeRoute;  // (x, z) from the police car's place on
  float policeSpeedKmh = 36.0f;
};

struct GuidanceArrowMission {
  static constexpr std::string_view kKind = "arrow";
  glm::vec3 stop{0.0f};
  glm::vec3 destination{0.0f};
};

struct TypedHintMission {
  static constexpr std::string_view kKind = "typedHint";
  std::string text;
};

struct HintImageMission {
  static constexpr std::string_view kKind = "hintImage";
  std::string text;
};

struct FuelStationMission {
  static constexpr std::string_view kKind = "fuelStation";
  PoseData pose;
};

enum class CrashShape { Cone, Bollard, ParkedCar, Wall };

struct CrashObjectMission {
  static constexpr std::string_view kKind = "crashObject";
  PoseData pose;
  CrashShape shape = CrashShape::Cone;
};

enum class BarrierStyle { Gate, Lever };

struct BarrierMission {
  static constexpr std::string_view kKind = "barrier";
  PoseData pose;
  float widthMetres = 14.0f;
  BarrierStyle style = BarrierStyle::Gate;
};

struct CheckpointMarkerMission {
  static constexpr std::string_view kKind = "checkpointMarker";
  PoseData pose;
};

using MissionEntry = std::variant<PassengerStopMission, GuidanceArrowMission, TypedHintMission, HintImageMission,
                                  FuelStationMission, CrashObjectMission, BarrierMission, CheckpointMarkerMission>;

// Reads one entry; `entry` is positioned at the entry ("...: \"missions\"[i]: "). Problems are left in the reader.
MissionEntry parseMissionEntry(FieldReader& entry);

}  // namespace bl::content
