#include "content/levels/MissionData.h"

#include <array>
#include <utility>

#include "content/levels/FieldReader.h"

namespace bl::content {

namespace {

MissionEntry passengers(FieldReader& r) {
  PassengerStopMission m;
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
  if (r.ok() && text.empty()) r.failWith("text", "must not be empty");
  if (r.ok() && text.size() > kMaxHintLetters) {
    r.failWith("text", "must be at most " + std::to_string(kMaxHintLetters) + " characters");
  }
  return text;
}

MissionEntry typedHint(FieldReader& r) { return TypedHintMission{hintText(r)}; }
MissionEntry hintImage(FieldReader& r) { return HintImageMission{hintText(r)}; }

using Parser = MissionEntry (*)(FieldReader&);
constexpr std::array<std::pair<std::string_view, Parser>, 4> kParsers = {{
    {PassengerStopMission::kKind, passengers},
    {GuidanceArrowMission::kKind, arrow},
    {TypedHintMission::kKind, typedHint},
    {HintImageMission::kKind, hintImage},
}};

}  // namespace

MissionEntry parseMissionEntry(FieldReader& entry) {
  const std::string kind = entry.text("kind");
  if (!entry.ok()) return {};
  for (const auto& [name, parser] : kParsers) {
    if (name == kind) return parser(entry);
  }
  entry.failWith("kind", "\"" + kind + "\" is unknown");
  return {};
}

}  // namespace bl::content
