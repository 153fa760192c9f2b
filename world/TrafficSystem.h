#pragma once
// TrafficSystem: the traffic of one chapter's roads, driven from one component: vehicles that follow the lanes on
// their PathFollowers, turn at junctions, queue behind each other, stop at red lights and for pedestrians in their
// way, halt for the player (their TrafficAI or Simple_TrafficSystem zones pause them), and pedestrians that walk the
// pavements and cross at the zebra crossings when no vehicle is on them.
//
// Everything it works on is wired by the scene builder: the lanes (WaypointPaths: stretches between junctions and
// the short connectors through them), the junctions, the signals and their stop lines, the pavements' walking graph
// with its crossings, and the pool of vehicles and pedestrians (built inactive). In its first update (after the
// level controller has started) it reads the level being played (GameplayScript::gsh) and brings that level's
// density of vehicles and pedestrians onto the roads, spread out and away from the player.
//
// Rules the traffic keeps:
// - A junction is entered from one arm at a time (a vehicle reserves it just before its stop line and releases it
//   once clear on the far side), only on green (or on amber too close to stop), and not while the player's vehicle
//   is inside it or driving into it.
// - Vehicles stop before a zebra crossing while a pedestrian is out on it; pedestrians step out only when no vehicle
//   is on the crossing or about to be.
// - A vehicle halted for the player (its follower paused or waiting, or the player straight ahead) waits for as long
//   as it takes. A vehicle that has not moved for kStuckSeconds for any other reason is taken off the road and comes
//   back kReenterSeconds later, somewhere free and away from the player.
// Per frame it allocates nothing. Main thread only.

#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "world/TrafficSignal.h"

namespace bl {

class PathFollower;
class Simple_TrafficSystem;
class TrafficAI;
class WaypointPath;
class moveTyre;

struct TrafficLane {
  Handle<WaypointPath> path;  // ground points, in driving order
  float lengthMetres = 0.0f;
  bool connector = false;  // runs through a junction
  int junction = -1;       // a stretch: the junction at its end (-1: none); a connector: the one it crosses
  int approach = -1;       // a stretch ending at a junction: which arm it comes in on
  int signal = -1;         // the signal over its end, if any, and the group of arms it belongs to
  int group = 0;
  std::vector<int> next;  // the lanes it may go on to
  // Signals across the road part of the way along (a bridge, a gate): stop before arcMetres.
  struct Stop {
    int signal = -1;
    int group = 0;
    float arcMetres = 0.0f;
  };
  std::vector<Stop> stops;
  // Zebra crossings it runs over, from where it reaches each (metres along it).
  struct CrossingSpan {
    int crossing = -1;
    float fromMetres = 0.0f;
  };
  std::vector<CrossingSpan> crossingSpans;
};

struct TrafficJunction {
  glm::vec2 centre{0.0f};
  float radiusMetres = 0.0f;
};

// Where a driver must stop for a signal: the line's middle in the lane, the direction of travel over it.
struct TrafficStopLine {
  glm::vec2 point{0.0f};
  glm::vec2 direction{0.0f, 1.0f};
  int signal = -1;
  int group = 0;
};

struct WalkNode {
  glm::vec2 point{0.0f};
  std::vector<int> edges;
};
struct WalkEdge {
  int a = 0;
  int b = 0;
  int crossing = -1;  // a zebra crossing, or -1 along a pavement
};
// A zebra crossing: its middle, the road's direction there, half its length along the road and across it.
struct ZebraCrossing {
  glm::vec2 centre{0.0f};
  glm::vec2 along{0.0f, 1.0f};
  float halfAlong = 1.5f;
  float halfAcross = 7.0f;
};

struct TrafficVehicleRig {
  Handle<GameObject> root;
  Handle<PathFollower> follower;
  Handle<TrafficAI> ai;               // either this
  Handle<Simple_TrafficSystem> zone;  // or this halts it for the player
  std::vector<Handle<moveTyre>> tyres;
  // The front wheels' pivots: turned about their local y by the steering angle (their wheels spin inside them).
  std::vector<Handle<GameObject>> steering;
  float wheelbaseMetres = 2.6f;
  glm::vec2 halfSize{0.9f, 2.2f};  // half its width and half its length, metres
  float cruiseMps = 11.0f;
};

struct PedestrianRig {
  Handle<GameObject> root;
  float speedMps = 1.3f;
};

struct TrafficDensity {
  int vehicles = 0;
  int pedestrians = 0;
};

class TrafficSystem : public Component {
 public:
  static constexpr float kStuckSeconds = 20.0f;
  static constexpr float kReenterSeconds = 6.0f;
  static constexpr float kAccelerationMps2 = 2.5f;
  static constexpr float kBrakingMps2 = 3.0f;      // what it plans stops with
  static constexpr float kHardBrakingMps2 = 8.0f;  // the most it brakes
  static constexpr float kGapMetres = 2.5f;        // kept to the thing ahead
  static constexpr float kSpawnClearMetres = 14.0f;
  static constexpr float kSpawnAwayFromPlayerMetres = 45.0f;
  // The player's vehicle, as traffic sees it (the largest body: a bus).
  static constexpr glm::vec2 kPlayerHalfSize{1.3f, 6.0f};
  static constexpr float kMaxSteerDegrees = 35.0f;
  // The curvature the front wheels steer by is eased over about this long, the time between two points of a
  // junction's curve at its speed: the wheels do not flick at each point.
  static constexpr float kSteerEaseSeconds = 0.6f;

  // Wired on the scene.
  std::vector<TrafficLane> lanes;
  std::vector<TrafficJunction> junctions;
  std::vector<Handle<TrafficSignal>> signals;
  std::vector<TrafficStopLine> stopLines;
  std::vector<WalkNode> walkNodes;
  std::vector<WalkEdge> walkEdges;
  std::vector<ZebraCrossing> crossings;
  std::vector<TrafficVehicleRig> vehicles;
  std::vector<PedestrianRig> pedestrians;
  std::vector<TrafficDensity> densities;  // per level, [level - 1]; a level beyond it has none
  std::uint32_t seedStream = 0;           // its draws' stream of the engine's random source

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  // Brings `vehicleCount` vehicles and `pedestrianCount` pedestrians (at most the pools) onto the roads now; the
  // rest of the pool goes off. Used at start with the level's density.
  void populate(int vehicleCount, int pedestrianCount);

  // For drivers (the autopilot): the gap in metres from the front of a body (centre, unit forward, half width and
  // length) to the nearest traffic vehicle or pedestrian out on a crossing in its way within `rangeMetres`, or
  // rangeMetres when none. waitsForPlayer (when given) tells whether that nearest one is a vehicle halted for the
  // player: it will not move until the player does.
  float gapAhead(glm::vec2 centre, glm::vec2 forward, glm::vec2 halfSize, float rangeMetres,
                 bool* waitsForPlayer = nullptr) const;
  // The nearest stop line ahead within rangeMetres in the lane of a vehicle at centre facing forward: its distance
  // (from the centre) and its light. False when none.
  bool signalAhead(glm::vec2 centre, glm::vec2 forward, float rangeMetres, float& metres, SignalLight& light) const;
  // A junction ahead within rangeMetres that traffic is crossing now: the distance from the centre to where one
  // waits for it (its stop lines). False when none, or when the body is past that already, or when every vehicle
  // holding it is halted for the player (they go only once the player has gone by).
  bool junctionTakenAhead(glm::vec2 centre, glm::vec2 forward, float rangeMetres, float& metres) const;

  // What tests and benchmarks look at.
  struct VehicleState {
    bool onRoad = false;
    int lane = -1;
    int nextLane = -1;
    float travelled = 0.0f;  // along the lane
    float speed = 0.0f;
    float stuckSeconds = 0.0f;
    float offSeconds = 0.0f;
    int reserved = -1;  // the junction it holds
    int reservedFrom = -1;
    bool heldForPlayer = false;
    bool tyresStopped = false;
    glm::vec2 lastPosition{0.0f};
    glm::vec2 lastForward{0.0f};
    float turnedRadians = 0.0f;  // eased heading change and distance of a frame: their ratio is the curvature
    float movedMetres = 0.0f;
    float steerDegrees = 0.0f;  // the front wheels' angle, + to the right
  };
  struct PedestrianState {
    bool onPavement = false;
    int edge = -1;
    bool forward = true;  // from edge.a to edge.b
    float walked = 0.0f;
    bool waiting = false;
    float phase = 0.0f;
  };
  const std::vector<VehicleState>& vehicleStates() const { return states_; }
  const std::vector<PedestrianState>& pedestrianStates() const { return walkers_; }
  int vehiclesOnRoad() const;
  int retiredCount() const { return retired_; }
  // The ground footprint of vehicle i (centre, forward).
  void vehiclePose(std::size_t i, glm::vec2& centre, glm::vec2& forward) const;
  glm::vec2 pedestrianPosition(std::size_t i) const;
  bool crossingBusy(std::size_t crossing) const;

 private:
  struct Body {
    glm::vec2 centre;
    glm::vec2 forward;
    glm::vec2 halfSize;
    float speed;
  };
  struct JunctionUse {
    int approach = -1;
    int count = 0;
  };

  void populateForLevel();
  void drive(std::size_t i, float dt, const Body* player);
  void walk(std::size_t i, float dt);
  bool spawnVehicle(std::size_t i, bool farFromPlayer);
  void retire(std::size_t i);
  void release(VehicleState& s);
  void laneEnded(std::size_t i);
  int pickNext(int lane);
  bool junctionFree(int junction, int approach, const Body* player) const;
  glm::vec2 lanePoint(int lane, float metres, glm::vec2* direction) const;
  float nearestGap(std::size_t self, const Body& me, float range, const Body* player, bool& isPlayer) const;
  void setTyres(std::size_t i, bool stopped);
  // The front wheels follow the curvature the vehicle drives: its heading's change over the distance moved, turned
  // into an angle by the wheelbase (a bicycle's geometry).
  void steerWheels(std::size_t i, glm::vec2 forward, float movedMetres, float dt);
  bool playerBody(Body& out) const;
  // On a crossing's carriageway (pedestrians on the pavements and at the kerb are never in a vehicle's way).
  bool outOnCrossing(const PedestrianState& p) const;
  // The junction the player's vehicle is in or about to drive into (traffic keeps out of it), or -1.
  int junctionOfPlayer(const Body& player) const;

  std::vector<VehicleState> states_;
  std::vector<PedestrianState> walkers_;
  std::vector<Body> bodies_;  // this frame's poses of the vehicles on the road
  // This frame's vehicles on the road by their centre's x, so that each looks only at those beside it; and the
  // places of the pedestrians out on a crossing. Neither changes while the vehicles drive.
  struct ByX {
    float x;
    std::size_t index;
  };
  std::vector<ByX> byX_;
  bool byXFinite_ = true;
  std::vector<glm::vec2> crossers_;
  std::vector<JunctionUse> junctionUse_;
  std::vector<unsigned char> crossingInUse_;  // this frame: a pedestrian is out on it
  std::mt19937 random_;
  float retryTimer_ = 0.0f;
  int retired_ = 0;
  bool populated_ = false;
  int playerJunction_ = -1;
};

}  // namespace bl
