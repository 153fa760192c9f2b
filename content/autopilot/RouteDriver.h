#pragma once
// RouteDriver: the autopilot's driving brain. Given where the vehicle is and the route to follow, it says how much
// throttle, brake and steering to apply, like a careful driver: look ahead along the route, slow down before
// sharp turns, stop at the end. Pure computation; the autopilot feeds its output to the same inputs a player uses.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace bl::content {

struct DriveCommand {
  float throttle = 0.0f;  // 0..1 forward drive
  float brake = 0.0f;     // 0..1
  float steer = 0.0f;     // -1 (left) .. 1 (right)
  bool handbrake = false;
};

struct RouteDriverSettings {
  float cruiseKmh = 40.0f;
  float cornerKmh = 18.0f;        // speed for a right-angle turn
  float turnKmh = 40.0f;          // at most this through any bend (a slight one too)
  float brakingMps2 = 1.2f;       // the deceleration it plans with: lower brakes earlier
  float brakeLookMetres = 60.0f;  // how far ahead it looks for bends to slow for
  float maxThrottle = 1.0f;
  float lookAheadMetres = 9.0f;   // steering target distance at rest; grows with speed
  float arriveMetres = 3.0f;      // how close the last point counts as reached
  float maxSteerDegrees = 35.0f;  // the vehicle's steering lock, to scale steering
};

// How the autopilot drives. Normal is the demo and the tests' default; Cautious drives like a careful newcomer
// (40 km/h at most, 30 in bends, braking early, steering 0.4 s late) and is what the levels' time limits are set by.
enum class DrivingStyle { Normal, Cautious };

struct DrivingStyleSettings {
  RouteDriverSettings route;
  double steerReactionSeconds = 0.0;
};

// The style's settings for a vehicle whose steering lock is maxSteerDegrees.
DrivingStyleSettings drivingStyleSettings(DrivingStyle style, float maxSteerDegrees);
// "normal" or "cautious"; anything else is nullopt.
std::optional<DrivingStyle> parseDrivingStyle(std::string_view text);
std::string_view drivingStyleName(DrivingStyle style);

// Hands a value on after a fixed delay, as a driver's reaction: what was pushed delaySeconds ago (the first value
// until then). Fixed storage, so a frame costs no allocation; a delay longer than its samples cover is cut short.
class ReactionDelay {
 public:
  explicit ReactionDelay(double delaySeconds) : delay_(delaySeconds) {}
  float push(double timeSeconds, float value);

 private:
  static constexpr std::size_t kSamples = 128;
  struct Sample {
    double time;
    float value;
  };
  double delay_;
  std::array<Sample, kSamples> samples_{};
  std::size_t head_ = 0;  // the oldest kept sample
  std::size_t count_ = 0;
};

class RouteDriver {
 public:
  explicit RouteDriver(std::vector<glm::vec2> route, RouteDriverSettings settings = {});
  // Starts over on another route, in the storage it has (no allocation while it is at least as long as any before).
  void restart(const std::vector<glm::vec2>& route, RouteDriverSettings settings);
  // Room for routes of up to this many points.
  void reserve(std::size_t points) { route_.reserve(points); }

  // position and forward on the ground plane (x, z); speed signed (negative when reversing).
  DriveCommand drive(const glm::vec2& position, const glm::vec2& forward, float speedKmh);

  bool arrived() const { return arrived_; }
  std::size_t nextPoint() const { return next_; }
  // Metres left along the route from the given position.
  float remainingMetres(const glm::vec2& position) const;

 private:
  glm::vec2 pointAhead(const glm::vec2& position, float distance) const;
  float targetSpeedKmh(const glm::vec2& position) const;

  std::vector<glm::vec2> route_;
  RouteDriverSettings settings_;
  std::size_t next_ = 1;
  bool arrived_ = false;
};

}  // namespace bl::content
