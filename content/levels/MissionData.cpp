/*
 * Turns one JSON mission entry into the typed struct for its kind. parseMissionEntry looks the
 * kind up in kParsers and hands the reader to the matching function, which fills a struct whose
 * member initialisers supply the defaults. Problems are recorded in the shared FieldReader, not
 * returned, so a parser runs on to its end after a bad field and its result counts only while ok()
 * holds. Checks that compare values or test lengths ask ok() first, so a field that failed to read
 * is not judged a second time.
 */
#include "content/levels/MissionData.h"

#include <array>
#include <utility>

#include "content/levels/FieldReader.h"

namespace bl::content {

namespace {

MissionEntry passengers(FieldReader& r) {
  PassengerStopMission m;
  // bay() takes the JSON value and a quoted label, not a field name, so the field is looked up
  // first. On a null result the bay keeps its default size and place.
  if (const json* pickUp = r.field("pickUp")) m.pickUp = r.bay(*pickUp, "\"pickUp\"");
  if (const json* dropOff = r.field("dropOff")) m.dropOff = r.bay(*dropOff, "\"dropOff\"");
  m.police = r.pose("police");
  m.policeRoute = r.points("policeRoute", 2);
  m.policeSpeedKmh = r.number("policeSpeedKmh", m.policeSpeedKmh, {1.0, kMaxPoliceSpeedKmh}, false);
  return m;
}

MissionEntry arrow(FieldReader& r) {
  GuidanceArrowMission m;
  m.stop = r.position("stop");
  m.destination = r.position("destination");
  return m;
}

std::string hintText(FieldReader& r) {
  std::string text = r.text("text");
  // Both limits are inclusive: 1 and 200 pass, 0 and 201 are refused.
  if (r.ok() && text.empty()) r.failWith("text", "must not be empty");
  if (r.ok() && text.size() > kMaxHintLetters) {
    r.failWith("text", "must be at most " + std::to_string(kMaxHintLetters) + " characters");
  }
  return text;
}

MissionEntry typedHint(FieldReader& r) { return TypedHintMission{hintText(r)}; }
MissionEntry hintImage(FieldReader& r) { return HintImageMission{hintText(r)}; }

// One of a few names, for an enum field; an absent optional field keeps the fallback.
template <typename Enum, std::size_t N>
Enum choice(FieldReader& r, const char* name, const std::array<std::string_view, N>& names, Enum fallback,
            bool required) {
  // Absence is settled before the text is read, so text() is asked only about a field that was
  // found.
  if (r.field(name, required) == nullptr) return fallback;
  const std::string value = r.text(name);
  for (std::size_t i = 0; r.ok() && i < N; ++i) {
    // The index becomes the enum value, so the names must stand in the enum's declaration order.
    if (names[i] == value) return static_cast<Enum>(i);
  }
  std::string known;
  // Builds the quoted list for the message, for example "gate", "lever"; only the first name goes
  // without a leading comma.
  for (std::string_view n : names) known += (known.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  r.failWith(name, "must be one of " + known);
  return fallback;
}

// "parkedCar" is entry 2 and so becomes CrashShape::ParkedCar. Adding or moving a name here
// without the same change in the enum would shift the shapes after it.
constexpr std::array<std::string_view, 4> kCrashShapeNames = {"cone", "bollard", "parkedCar", "wall"};
constexpr std::array<std::string_view, 2> kBarrierStyleNames = {"gate", "lever"};
constexpr std::array<std::string_view, 2> kTrailerLoadNames = {"container", "supplies"};

MissionEntry fuelStation(FieldReader& r) { return FuelStationMission{.pose = r.pose("pose")}; }

MissionEntry crashObject(FieldReader& r) {
  CrashObjectMission m;
  m.pose = r.pose("pose");
  m.shape = choice(r, "shape", kCrashShapeNames, CrashShape::Cone, true);
  return m;
}

MissionEntry barrier(FieldReader& r) {
  BarrierMission m;
  m.pose = r.pose("pose");
  m.widthMetres = r.positive("width", m.widthMetres, kMaxBarrierMetres, false);
  m.style = choice(r, "style", kBarrierStyleNames, BarrierStyle::Gate, false);
  return m;
}

MissionEntry checkpointMarker(FieldReader& r) { return CheckpointMarkerMission{.pose = r.pose("pose")}; }
MissionEntry cargoLoading(FieldReader& r) { return CargoLoadingMission{.truck = r.pose("truck")}; }

MissionEntry cargo(FieldReader& r) {
  CargoMission m;
  const std::string load = r.text("load");
  // "drums" needs no assignment, because it is the struct's default; it only has to get past the
  // check below.
  if (load == "logs") {
    m.load = CargoKind::Logs;
  } else if (r.ok() && load != "drums") {
    r.failWith("load", "must be \"drums\" or \"logs\"");
  }
  return m;
}

MissionEntry hurdle(FieldReader& r) {
  HurdleMission m;
  m.pose = r.pose("pose");
  m.size = r.vector<3>("size", m.size);
  // Compared side by side, so one bad side is enough: (2, 0, 10) is refused, while a side of
  // exactly 100 passes.
  if (r.ok() && (glm::any(glm::lessThanEqual(m.size, glm::vec3(0.0f))) ||
                 glm::any(glm::greaterThan(m.size, glm::vec3(kMaxHurdleMetres))))) {
    r.failWith("size", "must be positive and at most " + numberText(kMaxHurdleMetres) + " metres");
  }
  return m;
}

MissionEntry troops(FieldReader& r) {
  TroopBoardingMission m;
  m.soldiers = static_cast<int>(r.whole("soldiers", m.soldiers, 1, kMaxSoldiers, false));
  return m;
}

MissionEntry trailer(FieldReader& r) {
  TrailerMission m;
  m.coupling = r.pose("coupling");
  m.load = choice(r, "load", kTrailerLoadNames, TrailerLoad::Container, true);
  return m;
}

MissionEntry vehicleSwitch(FieldReader& r) {
  VehicleSwitchMission m;
  if (const json* bay = r.field("bay")) m.bay = r.bay(*bay, "\"bay\"");
  m.parked = r.pose("parked");
  m.truck = r.pose("truck");
  // Only x and z count, so a height difference is ignored. An offset of 18 and 24 metres gives
  // exactly 30 and still passes.
  const glm::vec3 d = m.parked.position - m.bay.pose.position;
  if (r.ok() && glm::length(glm::vec2(d.x, d.z)) > kMaxParkingMetres) {
    r.failWith("parked", "must be at most " + numberText(kMaxParkingMetres) + " metres from \"bay\"");
  }
  return m;
}

MissionEntry landslide(FieldReader& r) {
  LandslideMission m;
  m.trigger = r.place("trigger");
  m.yawDegrees = r.yaw("yawDegrees");
  m.rocks = r.place("rocks");
  m.warning = r.place("warning");
  m.clear = r.place("clear");
  return m;
}

MissionEntry stoneFall(FieldReader& r) {
  StoneFallMission m;
  m.trigger = r.place("trigger");
  m.yawDegrees = r.yaw("yawDegrees");
  m.stones = r.place("stones");
  return m;
}

MissionEntry water(FieldReader& r) {
  WaterMission m;
  m.position = r.place("position");
  m.size = r.size("size", m.size, glm::vec2(kMaxWaterWidthMetres), true);
  m.yawDegrees = r.yaw("yawDegrees");
  return m;
}

MissionEntry pedestrian(FieldReader& r) {
  PedestrianMission m;
  m.from = r.place("from");
  m.to = r.place("to");
  m.animated = r.flag("animated", false);
  // Equal ends give a length of 0 and are refused, so a crossing that passes has a direction.
  const float length = glm::length(m.to - m.from);
  if (r.ok() && (length < 1.0f || length > kMaxCrossingMetres)) {
    r.failWith("to", "must be 1 to " + numberText(kMaxCrossingMetres) + " metres from \"from\"");
  }
  return m;
}

using Parser = MissionEntry (*)(FieldReader&);
// A new kind needs its struct in the MissionEntry variant, a parser and a row here, with the size
// raised to match. Too small a size does not compile, while too large a one leaves rows with a
// null parser. Row order is free, as the lookup goes by name.
constexpr std::array<std::pair<std::string_view, Parser>, 18> kParsers = {{
    {PassengerStopMission::kKind, passengers},
    {GuidanceArrowMission::kKind, arrow},
    {TypedHintMission::kKind, typedHint},
    {HintImageMission::kKind, hintImage},
    {FuelStationMission::kKind, fuelStation},
    {CrashObjectMission::kKind, crashObject},
    {BarrierMission::kKind, barrier},
    {CheckpointMarkerMission::kKind, checkpointMarker},
    {LandslideMission::kKind, landslide},
    {StoneFallMission::kKind, stoneFall},
    {WaterMission::kKind, water},
    {PedestrianMission::kKind, pedestrian},
    {CargoLoadingMission::kKind, cargoLoading},
    {CargoMission::kKind, cargo},
    {HurdleMission::kKind, hurdle},
    {TroopBoardingMission::kKind, troops},
    {TrailerMission::kKind, trailer},
    {VehicleSwitchMission::kKind, vehicleSwitch},
}};

}  // namespace

MissionEntry parseMissionEntry(FieldReader& entry) {
  const std::string kind = entry.text("kind");
  // The empty braces yield the variant's first alternative, a default PassengerStopMission, which
  // looks like a real mission. Callers must ask the reader's ok() before using the result.
  if (!entry.ok()) return {};
  for (const auto& [name, parser] : kParsers) {
    if (name == kind) return parser(entry);
  }
  entry.failWith("kind", "\"" + kind + "\" is unknown");
  return {};
}

}  // namespace bl::content
