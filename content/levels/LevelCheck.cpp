/*
 * Gathers the problems of an assets folder's chapter files and of the vehicle table into one list
 * of messages. checkLevels reads the chapters in number order and has checkChapter parse each one.
 * Only the levels that were read without a problem go on to checkRoutes, because the geometry
 * checks need complete data. checkRoutes builds one RoadNetwork per chapter and runs checkLevel on
 * each of those levels. The checks append to the list and carry on instead of stopping. The number
 * at which the chapter loop ends is then used to find files beyond a gap, and the vehicle problems
 * come last.
 */
#include "content/levels/LevelCheck.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

#include "content/gameplay/RoadNetwork.h"
#include "content/levels/FieldReader.h"

namespace bl::content {

namespace {

// Drops the height, so the route and placement checks work flat on the map. In the resulting vec2,
// y holds the world's z.
glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

// Rounds to a tenth for messages: 3.14159 is scaled to 31.4159, rounded to 31 and shown as 3.1.
std::string metres(float v) { return numberText(std::round(v * 10.0f) / 10.0f); }
std::string near(glm::vec2 p) { return "near x " + metres(p.x) + ", z " + metres(p.y); }

// Whether p lies on the bay's pad: within half its width across and half its length along its yaw.
bool onPad(const BayData& bay, glm::vec2 p) {
  // The offset from the centre is projected on the bay's own axes. At yaw 90, forward is (1, 0)
  // and right is (0, -1), so for a 4 by 12 bay at the origin the point (5, 1) is 1 across (limit
  // 2) and 5 along (limit 6), and lies on the pad.
  const float yaw = glm::radians(bay.pose.yawDegrees);
  const glm::vec2 forward(std::sin(yaw), std::cos(yaw));
  const glm::vec2 right(std::cos(yaw), -std::sin(yaw));
  const glm::vec2 offset = p - ground(bay.pose.position);
  return std::abs(glm::dot(offset, right)) <= bay.size.x * 0.5f &&
         std::abs(glm::dot(offset, forward)) <= bay.size.y * 0.5f;
}

// The label opens the bay's messages. The pointer borrows from the level being checked, so the
// level must outlive this list.
struct NamedBay {
  std::string label;
  const BayData* bay;
};

void checkLevel(const LevelData& level, const RoadNetwork& roads, const std::string& where,
                std::vector<std::string>& problems) {
  const auto report = [&](const std::string& what) { problems.push_back(where + what); };
  const std::vector<glm::vec2>& route = level.route;
  const glm::vec2 spawn = ground(level.spawn.position);

  // The distance to the road edge is negative inside a road, so a spawn exactly on the edge is
  // reported too.
  if (roads.distanceToRoadEdge(spawn) >= 0.0f) report("\"spawn\" must lie on a road (it is " + near(spawn) + ")");
  if (route.size() < 2) return;  // the loader has said so
  if (const auto* trailer = findMission<TrailerMission>(level)) {
    // The tractor starts ahead of its trailer and backs onto it: the route starts at the coupling and passes the
    // spawn.
    const glm::vec2 coupling = ground(trailer->coupling.position);
    if (const float d = glm::length(route.front() - coupling); d > kRouteStartMetres) {
      report("\"route\" must start at the trailer's coupling (it starts " + metres(d) + " metres from it)");
    }
    if (const float d = distanceToPolyline(route, spawn); d > kRouteStartMetres) {
      report("\"spawn\" must lie on the \"route\" of a trailer level (it is " + metres(d) + " metres from it)");
    }
  } else if (const float d = glm::length(route.front() - spawn); d > kRouteStartMetres) {
    report("\"route\" must start at the spawn (it starts " + metres(d) + " metres from it)");
  }
  // The whole pad counts as the end, not just its middle, though the message gives the distance to
  // the centre.
  if (!onPad(level.destination, route.back())) {
    report("\"route\" must end in the destination bay (it ends " +
           metres(glm::length(route.back() - ground(level.destination.pose.position))) + " metres from its centre)");
  }

  for (std::size_t i = 1; i < route.size(); ++i) {
    const glm::vec2 a = route[i - 1];
    const glm::vec2 b = route[i];
    const float length = glm::length(b - a);
    // Rounding up keeps samples at most kRouteSampleMetres apart: 2.5 metres gives 3 steps, so 4
    // samples with both ends. The minimum of 1 keeps the division below valid when two points
    // coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kRouteSampleMetres)));
    for (int step = 0; step <= steps; ++step) {
      const glm::vec2 p = a + (b - a) * (static_cast<float>(step) / static_cast<float>(steps));
      // Exactly on the edge is still allowed here, unlike for the spawn and the bay centres.
      if (roads.distanceToRoadEdge(p) > 0.0f) {
        report("\"route\" leaves the roads between points " + std::to_string(i - 1) + " and " + std::to_string(i) +
               " (" + near(p) + ")");
        // One message per segment is enough. A way point that is itself off the roads belongs to
        // two segments and can be named in both.
        break;
      }
    }
  }

  // The destination must stay at index 0, because the loop below skips its route check by that
  // index.
  std::vector<NamedBay> bays{{"\"destination\"", &level.destination}};
  for (std::size_t i = 0; i < level.stops.size(); ++i)
    bays.push_back({"stop " + std::to_string(i + 1), &level.stops[i]});
  for (std::size_t i = 0; i < level.missionEntries.size(); ++i) {
    if (const auto* passengers = std::get_if<PassengerStopMission>(&level.missionEntries[i])) {
      const std::string entry = "\"missions\"[" + std::to_string(i) + "]: ";
      bays.push_back({entry + "\"pickUp\"", &passengers->pickUp});
      bays.push_back({entry + "\"dropOff\"", &passengers->dropOff});
    }
  }
  for (std::size_t i = 0; i < bays.size(); ++i) {
    const BayData& bay = *bays[i].bay;
    const glm::vec2 centre = ground(bay.pose.position);
    if (roads.distanceToRoadEdge(centre) >= 0.0f)
      report(bays[i].label + ": the bay must lie on a road (" + near(centre) + ")");
    if (i == 0) continue;  // the destination is where the route ends
    const float passes = distanceToPolyline(route, centre);
    // A circle of this radius fits inside the pad whatever its yaw, so no rotation is needed: a 4
    // by 12 bay allows 2 metres. A route that only clips the long bay's far end is reported.
    if (passes > std::min(bay.size.x, bay.size.y) * 0.5f) {
      report(bays[i].label + ": the \"route\" must pass over the bay (it passes " + metres(passes) +
             " metres from its centre)");
    }
  }
}

std::string chapterLabel(int chapter) { return "levels/chapter" + std::to_string(chapter) + ".json"; }

}  // namespace

void checkRoutes(const ChapterData& chapter, const std::vector<int>& levels, const std::string& fileLabel,
                 std::vector<std::string>& problems) {
  // Built once and shared, as all levels of a chapter drive on the same roads.
  const RoadNetwork roads(chapter.environment.roads);
  for (const int number : levels) {
    // Level numbers count from 1 and the vector from 0. Numbers outside the list are skipped
    // without a message, and testing for less than 1 first keeps a negative from becoming a huge
    // size_t.
    if (number < 1 || static_cast<std::size_t>(number) > chapter.levels.size()) continue;
    checkLevel(chapter.levels[static_cast<std::size_t>(number - 1)], roads,
               fileLabel + ": level " + std::to_string(number) + ": ", problems);
  }
}

std::vector<std::string> checkVehicles(const std::array<CatalogueVehicle, kVehicleCount>& vehicles) {
  std::vector<std::string> problems;
  // Holds views, not copies, so the vehicle table has to stay in place while this runs.
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    const CatalogueVehicle& v = vehicles[i];
    const std::string where =
        "vehicles: vehicle " + std::to_string(i + 1) + (v.name.empty() ? "" : " (" + std::string(v.name) + ")") + ": ";
    const auto report = [&](const char* field, const std::string& what) {
      problems.push_back(where + "\"" + field + "\" " + what);
    };
    const auto positive = [&](const char* field, float value) {
      // The finite test is needed for NaN, which compares false with everything and would slip
      // past "<= 0".
      if (!std::isfinite(value) || value <= 0.0f) report(field, "must be positive (it is " + numberText(value) + ")");
    };
    if (v.name.empty()) report("name", "must not be empty");
    // insert reports false for a name already in the set. Empty names are left out, so two unnamed
    // vehicles are not also called duplicates.
    if (!v.name.empty() && !names.insert(v.name).second) report("name", "is used by an earlier vehicle too");
    if (v.price < 0) report("price", "must not be negative");
    positive("bodySize.x", v.shape.bodySize.x);
    positive("bodySize.y", v.shape.bodySize.y);
    positive("bodySize.z", v.shape.bodySize.z);
    positive("wheelRadius", v.shape.wheelRadius);
    positive("wheelBase", v.shape.wheelBase);
    positive("track", v.shape.track);
    if (v.shape.groundClearance < 0.0f) report("groundClearance", "must not be negative");
    if (v.shape.wheelBase > v.shape.bodySize.z) report("wheelBase", "must fit in the body's length");
    if (v.shape.track > v.shape.bodySize.x) report("track", "must fit in the body's width");
    // Compares the farther axle with the body's end, both measured from the middle. With a body of
    // 10, a wheel base of 6 and an offset of 2.5, the axle is at 5.5, beyond 5.
    if (std::abs(v.shape.axleOffset) + v.shape.wheelBase * 0.5f > v.shape.bodySize.z * 0.5f) {
      report("axleOffset", "puts an axle beyond the body's end");
    }
    positive("massKg", v.tuning.massKg);
    positive("enginePowerWatts", v.tuning.enginePowerWatts);
    positive("maxDriveForceNewtons", v.tuning.maxDriveForceNewtons);
    positive("topSpeedKmh", v.tuning.topSpeedKmh);
    positive("brakeForceNewtons", v.tuning.brakeForceNewtons);
    positive("steeringLockDegrees", v.tuning.steeringLockDegrees);
    if (v.tuning.gearCount < 1) report("gearCount", "must be at least 1");
    positive("camera.distance", v.camera.distance);
  }
  return problems;
}

LevelCheckReport checkLevels(const std::filesystem::path& assetsDir) {
  LevelCheckReport report;
  int chapter = 0;
  for (;; ++chapter) {
    const std::string label = chapterLabel(chapter);
    std::error_code error;
    // Chapter 0 is not tested for, so its absence becomes a problem below instead of an empty,
    // successful report.
    if (chapter > 0 && !std::filesystem::exists(assetsDir / label, error)) break;
    std::ifstream in(assetsDir / label);
    if (!in) {
      report.problems.push_back(label + ": cannot be read from " + assetsDir.string());
      break;
    }
    std::stringstream text;
    text << in.rdbuf();
    ChapterCheck check = checkChapter(text.str(), label);
    ++report.chapters;
    report.levels += static_cast<int>(check.data.levels.size());
    report.problems.insert(report.problems.end(), check.problems.begin(), check.problems.end());
    // Reported only when the file had no other problem, since a "chapter" that failed to read
    // would not match either.
    if (check.data.chapter != chapter && check.problems.empty()) {
      report.problems.push_back(label + ": \"chapter\" is " + std::to_string(check.data.chapter) + ", expected " +
                                std::to_string(chapter));
    }
    checkRoutes(check.data, check.soundLevels, label, report.problems);
  }
  // A chapter file after a gap in the numbers is never loaded: say so rather than let a modder wonder.
  std::error_code error;
  // Passing the error code means a levels folder that cannot be opened gives an empty loop, not an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "levels", error)) {
    const std::string name = entry.path().filename().string();
    const std::string_view prefix = "chapter";
    const std::string_view suffix = ".json";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // At most six digits are accepted, which keeps std::stoi from overflowing.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // Here chapter is the number the loop stopped at. With files 0, 1 and 3 it is 2, so
    // chapter3.json is reported.
    if (std::stoi(digits) > chapter) {
      report.problems.push_back("levels/" + name + ": is never loaded: there is no " + chapterLabel(chapter));
    }
  }
  const std::vector<std::string> vehicles = checkVehicles(vehicleCatalogue());
  report.problems.insert(report.problems.end(), vehicles.begin(), vehicles.end());
  return report;
}

}  // namespace bl::content
