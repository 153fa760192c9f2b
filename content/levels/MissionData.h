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
//   "landslide"   LandslideMission: rocks that come down over the lane, their warning sign and its removal
//   "stoneFall"   StoneFallMission: stones let go over the lane by a trigger before them
//   "water"       WaterMission: water that fails the level
//   "pedestrian"  PedestrianMission: a pedestrian who crosses the road; running one over fails the level
//   "cargoLoading" CargoLoadingMission: the broken-down truck whose drums are taken over at the level's first stop
//   "cargo"       CargoMission: the load the truck carries on its bed (drums or logs), which can fall off
//   "hurdle"      HurdleMission: a volume beside the road that a load must not meet
//   "troops"      TroopBoardingMission: soldiers who board at the level's first stop
//   "trailer"     TrailerMission: the trailer parked for the hitch, "coupling" (the pose of its coupling eye, the
//                 yaw the way the trailer faces) and "load" ("container" or "supplies")
//   "vehicleSwitch" VehicleSwitchMission: the switch bay where the car is left, the car's parking place and where the
//                 truck of the second stage waits
//
// Hazard places are (x, z) on the ground; a yaw of 0 faces +z and positive yaw turns towards +x (LevelData.h).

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
inline constexpr float kMaxCrossingMetres = 60.0f;
inline constexpr int kMaxSoldiers = 12;
inline constexpr float kMaxHurdleMetres = 100.0f;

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

// Driving the roof into `trigger` (across the road, facing yawDegrees) brings down the rocks piled high over `rocks`
// and shows the warning sign at `warning`; the sign goes at `clear`, further on.
struct LandslideMission {
  static constexpr std::string_view kKind = "landslide";
  glm::vec2 trigger{0.0f};
  float yawDegrees = 0.0f;
  glm::vec2 rocks{0.0f};
  glm::vec2 warning{0.0f};
  glm::vec2 clear{0.0f};
};

// Driving into `trigger` lets the stones held high over `stones` drop.
struct StoneFallMission {
  static constexpr std::string_view kKind = "stoneFall";
  glm::vec2 trigger{0.0f};
  float yawDegrees = 0.0f;
  glm::vec2 stones{0.0f};
};

// A box of `size` (width, length) centred on `position`.
struct WaterMission {
  static constexpr std::string_view kKind = "water";
  glm::vec2 position{0.0f};
  glm::vec2 size{10.0f, 10.0f};
  float yawDegrees = 0.0f;
};

// Crosses between `from` and `to` (pavement to pavement, 1 to kMaxCrossingMetres apart) and back. Running it over
// fails the level at once, or after its fall when `animated`.
struct PedestrianMission {
  static constexpr std::string_view kKind = "pedestrian";
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  bool animated = false;
};

struct CargoLoadingMission {
  static constexpr std::string_view kKind = "cargoLoading";
  PoseData truck;  // on the verge beside the first stop
};

enum class CargoKind { Drums, Logs };

struct CargoMission {
  static constexpr std::string_view kKind = "cargo";
  CargoKind load = CargoKind::Drums;
};

struct HurdleMission {
  static constexpr std::string_view kKind = "hurdle";
  PoseData pose;
  glm::vec3 size{2.0f, 3.0f, 10.0f};  // width, height, length in metres
};

// The soldiers wait in a line on the pavement beside the stop.
struct TroopBoardingMission {
  static constexpr std::string_view kKind = "troops";
  int soldiers = 6;
};

enum class TrailerLoad { Container, Supplies };

// The tractor backs its tow hitch onto the coupling; the trailer's body stands behind it, facing yawDegrees.
struct TrailerMission {
  static constexpr std::string_view kKind = "trailer";
  PoseData coupling;
  TrailerLoad load = TrailerLoad::Container;
};

// A two-stage level: the car starts at the level's spawn and is driven into `bay`; its parking scene takes it to
// `parked` (at most kMaxParkingMetres from the bay), and the player goes on in the truck waiting at `truck`, which is
// where the second stage starts, also after a restart.
struct VehicleSwitchMission {
  static constexpr std::string_view kKind = "vehicleSwitch";
  BayData bay;
  PoseData parked;
  PoseData truck;
};

inline constexpr float kMaxParkingMetres = 30.0f;

using MissionEntry =
    std::variant<PassengerStopMission, GuidanceArrowMission, TypedHintMission, HintImageMission, FuelStationMission,
                 CrashObjectMission, BarrierMission, CheckpointMarkerMission, LandslideMission, StoneFallMission,
                 WaterMission, PedestrianMission, CargoLoadingMission, CargoMission, HurdleMission,
                 TroopBoardingMission, TrailerMission, VehicleSwitchMission>;

// Reads one entry; `entry` is positioned at the entry ("...: \"missions\"[i]: "). Problems are left in the reader.
MissionEntry parseMissionEntry(FieldReader& entry);

}  // namespace bl::content
