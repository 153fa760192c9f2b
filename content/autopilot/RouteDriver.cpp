#include "content/autopilot/RouteDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"

namespace bl::content {

namespace {

float cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Closest point on segment ab to p, as a parameter in [0, 1].
float projectOnSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  if (length2 < 1e-6f) return 1.0f;
  return std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
}

}  // namespace

DrivingStyleSettings drivingStyleSettings(DrivingStyle style, float maxSteerDegrees) {
  DrivingStyleSettings out;
  out.route.maxSteerDegrees = maxSteerDegrees;
  if (style == DrivingStyle::Cautious) {
    out.route.cruiseKmh = 40.0f;
    out.route.turnKmh = 30.0f;
    out.route.cornerKmh = 15.0f;
    out.route.brakingMps2 = 0.7f;
    out.route.brakeLookMetres = 90.0f;
    out.route.maxThrottle = 0.6f;
    out.steerReactionSeconds = 0.4;
  }
  return out;
}

std::optional<DrivingStyle> parseDrivingStyle(std::string_view text) {
  if (text == "normal") return DrivingStyle::Normal;
  if (text == "cautious") return DrivingStyle::Cautious;
  return std::nullopt;
}

std::string_view drivingStyleName(DrivingStyle style) {
  return style == DrivingStyle::Cautious ? "cautious" : "normal";
}

float ReactionDelay::push(double timeSeconds, float value) {
  if (count_ == kSamples) {  // full: the oldest goes, the delay is as long as the samples reach
    head_ = (head_ + 1) % kSamples;
    --count_;
  }
  samples_[(head_ + count_) % kSamples] = {timeSeconds, value};
  ++count_;
  // Drop samples while the next one is old enough too: the head is the newest value at least delay_ old.
  while (count_ > 1 && timeSeconds - samples_[(head_ + 1) % kSamples].time >= delay_ - 1e-9) {
    head_ = (head_ + 1) % kSamples;
    --count_;
  }
  return samples_[head_].value;
}

RouteDriver::RouteDriver(std::vector<glm::vec2> route, RouteDriverSettings settings)
    : route_(std::move(route)), settings_(settings) {
  BL_ASSERT(route_.size() >= 2, "a route needs a start and an end");
}

void RouteDriver::restart(const std::vector<glm::vec2>& route, RouteDriverSettings settings) {
  BL_ASSERT(route.size() >= 2, "a route needs a start and an end");
  route_.assign(route.begin(), route.end());
  settings_ = settings;
  next_ = 1;
  arrived_ = false;
}

glm::vec2 RouteDriver::pointAhead(const glm::vec2& position, float distance) const {
  // Start from the projection on the current segment, then walk forward along the route.
  const glm::vec2& a = route_[next_ - 1];
  const glm::vec2& b = route_[next_];
  glm::vec2 from = glm::mix(a, b, projectOnSegment(position, a, b));
  for (std::size_t i = next_; i < route_.size(); ++i) {
    const float segment = glm::length(route_[i] - from);
    if (segment >= distance) return from + (route_[i] - from) * (distance / std::max(segment, 1e-4f));
    distance -= segment;
    from = route_[i];
  }
  return route_.back();
}

float RouteDriver::remainingMetres(const glm::vec2& position) const {
  float total = glm::length(route_[next_] - position);
  for (std::size_t i = next_ + 1; i < route_.size(); ++i) total += glm::length(route_[i] - route_[i - 1]);
  return total;
}

float RouteDriver::targetSpeedKmh(const glm::vec2& position) const {
  float target = settings_.cruiseKmh;
  // Slow for the sharpest corner within braking reach.
  float distance = glm::length(route_[next_] - position);
  for (std::size_t i = next_; i + 1 < route_.size() && distance < settings_.brakeLookMetres; ++i) {
    const glm::vec2 in = glm::normalize(route_[i] - route_[i - 1]);
    const glm::vec2 out = glm::normalize(route_[i + 1] - route_[i]);
    const float turn = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));  // 0 straight, pi/2 right angle
    if (turn > 0.2f) {
      const float bendKmh = std::min(settings_.cruiseKmh, settings_.turnKmh);
      const float cornerSpeed =
          glm::mix(bendKmh, std::min(settings_.cornerKmh, bendKmh), std::min(turn / 1.5708f, 1.0f));
      // Brake at the planned deceleration: v^2 = v0^2 + 2 a d.
      const float reachable =
          std::sqrt(cornerSpeed / 3.6f * cornerSpeed / 3.6f + 2.0f * settings_.brakingMps2 * distance) * 3.6f;
      target = std::min(target, reachable);
    }
    distance += glm::length(route_[i + 1] - route_[i]);
  }
  // And for the end of the route, where the vehicle must stand still.
  const float toEnd = remainingMetres(position);
  const float stopping = std::sqrt(2.0f * 1.0f * std::max(toEnd - settings_.arriveMetres * 0.5f, 0.0f)) * 3.6f;
  return std::min(target, std::max(stopping, 4.0f));
}

DriveCommand RouteDriver::drive(const glm::vec2& position, const glm::vec2& forward, float speedKmh) {
  DriveCommand command;
  // Advance past way points we have reached or passed.
  while (next_ + 1 < route_.size()) {
    const glm::vec2& a = route_[next_ - 1];
    const glm::vec2& b = route_[next_];
    if (glm::length(b - position) < settings_.arriveMetres * 2.0f || projectOnSegment(position, a, b) >= 0.999f) {
      ++next_;
    } else {
      break;
    }
  }
  const float toEnd = glm::length(route_.back() - position);
  if (next_ + 1 == route_.size() && toEnd < settings_.arriveMetres) arrived_ = true;
  if (arrived_) {
    command.brake = 1.0f;
    command.handbrake = std::abs(speedKmh) < 1.0f;
    return command;
  }

  const float lookAhead = settings_.lookAheadMetres + std::abs(speedKmh) * 0.25f;
  const glm::vec2 target = pointAhead(position, lookAhead);
  const glm::vec2 toTarget = target - position;
  if (glm::length(toTarget) > 1e-3f && glm::length(forward) > 1e-3f) {
    const glm::vec2 f = glm::normalize(forward);
    const glm::vec2 t = glm::normalize(toTarget);
    // Left-handed ground plane (x right, z forward): a target to the right has a negative cross product.
    const float angle = std::atan2(-cross(f, t), glm::dot(f, t));
    command.steer = std::clamp(glm::degrees(angle) / settings_.maxSteerDegrees, -1.0f, 1.0f);
  }

  const float targetKmh = targetSpeedKmh(position) * (1.0f - 0.5f * std::abs(command.steer));
  const float error = targetKmh - speedKmh;
  if (error > 0.0f) {
    command.throttle = std::min(std::clamp(error / 8.0f, 0.15f, 1.0f), settings_.maxThrottle);
  } else if (error < -2.0f) {
    command.brake = std::clamp(-error / 10.0f, 0.0f, 1.0f);
  }
  return command;
}

}  // namespace bl::content
