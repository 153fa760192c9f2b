#include "content/autopilot/Autopilot.h"

#include <algorithm>
#include <variant>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "content/autopilot/LevelSummary.h"
#include "content/autopilot/RoutePlan.h"
#include "content/gameplay/LevelCatalog.h"
#include "content/gameplay/RoadNetwork.h"
#include "content/levels/MissionData.h"
#include "level/ControlsChooser.h"
#include "level/GameplayScript.h"
#include "missions/CheckPointScript.h"
#include "missions/CollisiionDetection.h"
#include "missions/CrossingWalker.h"
#include "missions/GasFillingHandler.h"
#include "missions/JointScript.h"
#include "missions/PassengerBay.h"
#include "missions/PlayerHealthHandler.h"
#include "missions/StoneHit.h"
#include "missions/SwitchToTruck.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"
#include "vehicle/DashBoardControls.h"
#include "vehicle/FinalSelectedBus.h"
#include "world/TrafficSystem.h"

namespace bl::content {

namespace {

constexpr double kClickIntervalSeconds = 0.5;
constexpr double kStuckSeconds = 6.0;
constexpr double kReverseSeconds = 2.5;
constexpr float kStoppedKmh = 1.0f;
constexpr float kHoldKmh = 0.2f;
constexpr float kTowWideMetres = 2.0f;
// A boom this far ahead is watched; the vehicle's nose stops kBoomGapMetres short of it, braking at kBoomBrakingMps2.
constexpr float kBoomLookMetres = 50.0f;
constexpr float kBoomGapMetres = 1.5f;
constexpr float kBoomBrakingMps2 = 2.0f;
constexpr float kBoomReachMetres = 7.0f;  // half a boom's width, when it has no wall to measure
// Where a pedestrian on the road makes it stop: up to this far ahead of the vehicle's centre, this far to its side.
constexpr float kYieldAheadMetres = 30.0f;
constexpr float kYieldSideMetres = 10.0f;
constexpr float kYieldNearMetres = 18.0f;

// Ramming: a crash object this far ahead and this far to the side is driven into, at this speed; after a hit it
// backs off for kRamBackSeconds and comes again. Stopped against one without a hit, it backs off too.
constexpr float kRamAheadMetres = 45.0f;
constexpr float kRamSideMetres = 9.0f;
constexpr float kRamKmh = 14.0f;
constexpr double kRamBackSeconds = 2.0;
constexpr double kRamStuckSeconds = 3.0;

bool showing(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

// The level's bays in the order the route passes them: its stops and the passengers' pick-up and drop-off.
std::vector<glm::vec2> stopsInDrivingOrder(const LevelData& level) {
  std::vector<glm::vec2> stops;
  const auto add = [&stops](const BayData& bay) { stops.emplace_back(bay.pose.position.x, bay.pose.position.z); };
  for (const BayData& stop : level.stops) add(stop);
  if (const auto* passengers = findMission<PassengerStopMission>(level)) {
    add(passengers->pickUp);
    add(passengers->dropOff);
  }
  // The switch bay, where the car is left for the truck.
  if (const auto* change = findMission<VehicleSwitchMission>(level)) add(change->bay);
  // Every fuel station too, as a player must call there to refuel.
  for (const MissionEntry& entry : level.missionEntries) {
    if (const auto* station = std::get_if<FuelStationMission>(&entry))
      stops.emplace_back(station->pose.position.x, station->pose.position.z);
  }
  std::stable_sort(stops.begin(), stops.end(), [&level](glm::vec2 a, glm::vec2 b) {
    return arcLengthAt(level.route, a) < arcLengthAt(level.route, b);
  });
  return stops;
}

}  // namespace

std::optional<OfferAnswer> parseOfferAnswer(std::string_view text) {
  if (text == "decline") return OfferAnswer::Decline;
  if (text == "wait") return OfferAnswer::Wait;
  return std::nullopt;
}

PassengerBay* Autopilot::passengerBayAt(const glm::vec3& position) const {
  for (PassengerBay* bay : engine_.findObjectsOfType<PassengerBay>()) {
    const glm::vec3 d = bay->transform().position() - position;
    if (!bay->sceneFinished() && glm::length(glm::vec2(d.x, d.z)) < kPassengerBayReachMetres) return bay;
  }
  return nullptr;
}

Autopilot::Autopilot(Engine& engine, LevelChoice choice, std::ostream& out)
    : engine_(engine), choice_(choice), out_(out) {
  if (UiSystem* ui = engine.services().get<UiSystem>()) pointer_ = std::make_unique<VirtualPointer>(*ui);
}

Autopilot::~Autopilot() = default;

void Autopilot::prepare() {
  Store& store = engine_.services().require<Store>();
  xpBefore_ = store.getInt(keys::kXp, keys::kXpDefault);
  vehicle_ = enterLevel(store, choice_);
}

void Autopilot::measureVehicle() {
  halfLengthMetres_ = 0.0f;
  if (const GameObject* vehicle = FinalSelectedBus::drivenVehicle()) {
    // Into storage kept from the level's start: a leg's start allocates nothing.
    boxes_.clear();
    vehicle->getComponentsInChildren(boxes_);
    for (const BoxCollider* box : boxes_)
      halfLengthMetres_ = std::max(halfLengthMetres_, box->size().z * 0.5f + std::abs(box->center().z));
  }
}

bool Autopilot::switchPending(const glm::vec3& position) const {
  return std::any_of(switches_.begin(), switches_.end(), [&position](const Handle<SwitchToTruck>& handle) {
    const SwitchToTruck* bay = handle.get();
    if (bay == nullptr || bay->switched() || !bay->gameObject().activeInHierarchy()) return false;
    // Once its scene plays, the vehicle driven is the one waiting further on.
    const glm::vec3 d = bay->transform().position() - position;
    return bay->isParked || glm::length(glm::vec2(d.x, d.z)) < kPassengerBayReachMetres;
  });
}

double Autopilot::gameTime() const { return engine_.time().time(); }

void Autopilot::onFrameEnd(Engine& /*engine*/) {
  if (finished_) return;
  step();
}

bool Autopilot::click(const Handle<GameObject>& root, const char* path) {
  if (!showing(root) || pointer_ == nullptr) return false;
  if (lastClick_ >= 0.0 && engine_.time().unscaledTime() - lastClick_ < kClickIntervalSeconds) return true;
  Transform* target = path[0] == '\0' ? &root->transform() : root->transform().find(path);
  if (target == nullptr || !target->gameObject().activeInHierarchy()) return false;
  lastClick_ = engine_.time().unscaledTime();
  return pointer_->click(target->gameObject());
}

bool Autopilot::levelReady() {
  GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr || !level->isStarted()) return false;
  const LevelCatalog* catalog = engine_.findObjectOfType<LevelCatalog>(true);
  const LevelData* data =
      catalog != nullptr ? catalog->level(GameConstant::currentChapter, level->levelNumber) : nullptr;
  if (data == nullptr) {
    finish(false, "no route for chapter " + std::to_string(GameConstant::currentChapter) + " level " +
                      std::to_string(level->levelNumber));
    return false;
  }
  legs_ = routeLegs(data->route, stopsInDrivingOrder(*data));
  wideLegs_.clear();
  for (const auto& leg : legs_) wideLegs_.push_back(widenCorners(leg, kTowWideMetres));
  stations_.clear();
  for (GasFillingHandler* station : engine_.findObjectsOfType<GasFillingHandler>()) stations_.emplace_back(station);
  booms_.clear();
  for (BarrierBoom* boom : engine_.findObjectsOfType<BarrierBoom>()) booms_.emplace_back(boom);
  // Every one of the level's, also those not out yet: pedestrianAhead looks only at those out.
  walkers_.clear();
  for (CrossingWalker* walker : engine_.findObjectsOfType<CrossingWalker>(true)) walkers_.emplace_back(walker);
  crashObjects_.clear();
  if (rams_) {
    for (PlayerHealthHandler* crash : engine_.findObjectsOfType<PlayerHealthHandler>())
      crashObjects_.emplace_back(crash);
  }
  ramTarget_ = {};
  healthSeen_ = level->hud.healthBar ? level->hud.healthBar->fillAmount() : 1.0f;
  ramBackUntil_ = ramStuckSince_ = -1.0;
  yieldedToPedestrian_ = false;
  junctionIn_ = -1;
  boxes_.reserve(32);
  waters_.clear();
  if (wades_) {
    for (CollisiionDetection* water : engine_.findObjectsOfType<CollisiionDetection>()) waters_.emplace_back(water);
  }
  switches_.clear();
  for (SwitchToTruck* bay : engine_.findObjectsOfType<SwitchToTruck>()) switches_.emplace_back(bay);
  measureVehicle();
  leg_ = 0;
  // A level resumed at its second stage starts further along: the legs behind the vehicle are done.
  if (const GameObject* vehicle = FinalSelectedBus::drivenVehicle()) {
    const glm::vec3 at = vehicle->transform().position();
    const float travelled = arcLengthAt(data->route, {at.x, at.z});
    while (leg_ + 1 < legs_.size() && !legs_[leg_].empty() &&
           arcLengthAt(data->route, legs_[leg_].back()) < travelled) {
      ++leg_;
    }
  }
  timeLimit_ = data->timeLimitSeconds;
  traffic_ = engine_.findObjectOfType<TrafficSystem>();
  // Inactive ones too: the chooser's object may show only later, and it asks only while shown.
  chooser_ = engine_.findObjectOfType<ControlsChooser>(true);
  startTime_ = gameTime();
  steerDelay_.reset();
  driver_.reset();
  legStarted_ = false;
  log::info("autopilot: chapter {} level {} (playing {}) with vehicle {}: {} legs", choice_.chapter, choice_.level,
            level->levelNumber, vehicle_, legs_.size());
  return true;
}

void Autopilot::step() {
  GameplayScript* level = GameplayScript::gsh.get();
  if (phase_ == Phase::WaitForLevel) {
    if (levelReady()) phase_ = Phase::Confirm;
    return;
  }
  if (level == nullptr) {
    finish(false, "the gameplay scene ended");
    return;
  }

  // The outcome, whatever the autopilot was doing.
  if (showing(level->dialogs.LevelCompleteDialog) || showing(level->dialogs.LevelFailDialog)) {
    if (phase_ != Phase::Outcome) {
      phase_ = Phase::Outcome;
      outcomeTime_ = gameTime();
      timeLeft_ = level->totalTime;
      engine_.services().require<InputSystem>().virtualInput().reset();
    }
    const bool complete = showing(level->dialogs.LevelCompleteDialog);
    // Completion has stored the cash already; the count-up shows it for about two seconds.
    if (gameTime() - outcomeTime_ >= kOutcomeSettleSeconds && (!complete || level->pendingCountUps() == 0)) {
      finish(complete, complete ? "destination reached" : failureCause(*level));
    }
    return;
  }
  if (gameTime() - startTime_ > timeLimit_ + kGiveUpSeconds) {
    finish(false, "the autopilot got stuck");
    return;
  }
  handleDialogs();

  switch (phase_) {
    case Phase::Confirm:
      if (level->IsGameStarted) {
        phase_ = Phase::StartEngine;
      } else {
        click(level->dialogs.ObjectiveDialog, "Card/OK Button");
      }
      break;
    case Phase::StartEngine: {
      const DashBoardControls* dashboard = engine_.findObjectOfType<DashBoardControls>();
      if (dashboard == nullptr || !showing(dashboard->engineStarUi)) {
        // An unhitched trailer waits behind: back onto it first. A resumed second stage has none to hitch.
        JointScript* joint = engine_.findObjectOfType<JointScript>();
        hitch_ = joint != nullptr && !joint->hitched() ? joint : nullptr;
        phase_ = hitch_ ? Phase::Hitch : Phase::Drive;
        phaseTime_ = gameTime();
        legStarted_ = false;
      } else {
        click(dashboard->engineStarUi, "");
      }
      break;
    }
    case Phase::Hitch: hitch(); break;
    case Phase::Drive:
    case Phase::Dwell: drive(); break;
    default: break;
  }
}

void Autopilot::handleDialogs() {
  GameplayScript* level = GameplayScript::gsh.get();
  // A new player's first level asks how to steer; the autopilot keeps the buttons, the default.
  if (const ControlsChooser* chooser = chooser_.get();
      chooser != nullptr && chooser->gameObject().activeInHierarchy() && chooser->asking()) {
    click(chooser->dialog, "Card/Buttons");
    return;
  }
  // A mission may show the objective again; a failing level offers videos the autopilot declines.
  if (phase_ == Phase::Hitch || phase_ == Phase::Drive || phase_ == Phase::Dwell) {
    click(level->dialogs.ObjectiveDialog, "Card/OK Button");
  }
  if (offers_ == OfferAnswer::Decline) {
    click(level->dialogs.RewardedVideoDialogue, "Card/No Button");
    click(level->dialogs.RewardedVideoDialogue_health, "Card/No Button");
    click(level->dialogs.RewardedVideoDialogue_cargofall, "Card/No Button");
  }
  click(level->dialogs.NotEnoughCash, "Card/OK Button");
  click(level->dialogs.pauseDialog, "Card/Resume Button");
}

void Autopilot::drive() {
  VirtualInput& input = engine_.services().require<InputSystem>().virtualInput();
  const VehicleKit* kit = engine_.services().get<VehicleKit>();
  VehicleController* vehicle = kit != nullptr ? kit->drivenVehicle() : nullptr;
  GameplayScript* level = GameplayScript::gsh.get();
  if (vehicle == nullptr || legs_.empty()) return;
  const DrivingStyleSettings style = drivingStyleSettings(style_, vehicle->tuning().steeringLockDegrees);
  if (!legStarted_) {
    // One driver for the level, restarted on each leg in its own storage: a leg's start allocates nothing. Towing,
    // it takes the leg's wide line round the right turns, which the trailer cuts.
    const bool towing = level != nullptr && level->isTrailerAttached && leg_ < wideLegs_.size();
    const std::vector<glm::vec2>& leg = towing ? wideLegs_[leg_] : legs_[leg_];
    if (driver_) {
      driver_->restart(leg, style.route);
    } else {
      driver_.emplace(leg, style.route);
      std::size_t longest = 0;
      for (const auto& each : legs_) longest = std::max(longest, each.size());
      driver_->reserve(longest);
    }
    legStarted_ = true;
    stuckSince_ = -1.0;
  }
  if (!steerDelay_) steerDelay_.emplace(style.steerReactionSeconds);
  const Transform& t = vehicle->transform();
  const glm::vec3 position = t.position();
  const glm::vec3 forward = t.forward();
  const float speed = vehicle->forwardSpeedKmh();
  const double now = gameTime();

  if (phase_ == Phase::Dwell) {
    // Brakes only while it still rolls forward: the brake held at a standstill would engage reverse and back the
    // vehicle out of the bay.
    input.setAxis(Axis::Throttle, 0.0f);
    input.setAxis(Axis::Brake, speed > kHoldKmh ? 1.0f : 0.0f);
    input.setAxis(Axis::Steer, 0.0f);
    // A passenger bay fills, plays its scene and opens its dialog before the driver may go on (the pick-up bay is
    // gone once done); the scenes of other bays clear IsGameStarted or keep the vehicle frozen (loading, troops
    // boarding) until they are over. A fuel station holds the vehicle until it has filled the tank.
    const bool refuelling = std::any_of(stations_.begin(), stations_.end(),
                                        [](const Handle<GasFillingHandler>& s) { return s && s->busy(); });
    const PassengerBay* bay = dwellBay_.get();
    // A switch bay holds it until the truck is handed over (the driven vehicle changes then).
    const bool waiting = (bay != nullptr && !bay->sceneFinished()) || switchPending(position);
    if (waiting && now - phaseTime_ > kPassengerSceneSeconds) {
      const char* cause = bay == nullptr  ? "the vehicle switch did not finish"
                          : bay->isParked ? "the passenger scene did not end"
                                          : "the passenger bay did not fill";
      finish(false, cause);
      return;
    }
    const Rigidbody* body = vehicle->rigidbody();
    const bool frozen = body != nullptr && body->isKinematic();
    if (now - phaseTime_ >= kBayDwellSeconds && level->IsGameStarted && !waiting && !refuelling && !frozen) {
      ++leg_;
      legStarted_ = false;
      measureVehicle();
      phase_ = Phase::Drive;
      input.setAxis(Axis::Brake, 0.0f);
    }
    return;
  }

  // Frozen by a scene on the way (the troops boarding as it rolls into their stop): nothing to do but wait, which is
  // not being stuck.
  if (const Rigidbody* body = vehicle->rigidbody(); body != nullptr && body->isKinematic()) {
    input.setAxis(Axis::Throttle, 0.0f);
    input.setAxis(Axis::Brake, 0.0f);
    stuckSince_ = -1.0;
    return;
  }
  DriveCommand command = driver_->drive({position.x, position.z}, {forward.x, forward.z}, speed);
  command.steer = steerDelay_->push(now, command.steer);
  if (driver_->arrived() && std::abs(speed) < kStoppedKmh && leg_ + 1 < legs_.size()) {
    phase_ = Phase::Dwell;
    phaseTime_ = now;
    log::debug("autopilot: stopped at ({:.1f}, {:.1f}) at the end of leg {}, {:.1f} s into the level", position.x,
               position.z, leg_, now - startTime_);
    dwellBay_ = passengerBayAt(position);
  }

  const bool ramming = rams_ && ram(position, forward, speed, command);
  // Wading is not ramming: held up on the way to the water (a tree on the bank), it backs up like any driver.
  const bool inWater = wades_ && !ramming && wade(position, forward, speed, command);
  const bool atBoom = waitForBoom(position, forward, speed, command);
  const bool yielding = pedestrianAhead(position, forward);
  // On the game_seconds scale, so that --shot-level-time can aim at these moments.
  if (yielding && !yieldedToPedestrian_) {
    log::debug("autopilot: waits for a pedestrian crossing at ({:.1f}, {:.1f}), {:.1f} s into the level", position.x,
               position.z, now - startTime_);
  }
  yieldedToPedestrian_ = yielding;
  logJunction({position.x, position.z}, now - startTime_);

  // Unstick: after standing still for a while short of the goal, back up a little, steering the other way.
  if (!driver_->arrived() && std::abs(speed) < 1.5f && !yielding && !atBoom && !inWater) {
    if (stuckSince_ < 0.0) stuckSince_ = now;
    if (now - stuckSince_ > kStuckSeconds && reverseUntil_ < now) {
      reverseUntil_ = now + kReverseSeconds;
      log::info("autopilot: stuck at ({:.1f}, {:.1f}), backing up", position.x, position.z);
    }
  } else {
    stuckSince_ = -1.0;
  }
  if (yieldToTraffic(command, {position.x, position.z}, {forward.x, forward.z}, speed)) stuckSince_ = -1.0;
  // After the traffic's limits, so that a gentler brake for a car ahead never weakens the stop for a pedestrian.
  if (yielding) {
    command.throttle = 0.0f;
    // Standing, it lets the pedal go: held at a stop the brake would engage reverse.
    command.brake = std::abs(speed) < 1.5f ? 0.0f : 1.0f;
  }
  if (ramming) stuckSince_ = -1.0;
  if (reverseUntil_ > now) {
    command = {.throttle = 0.0f, .brake = 1.0f, .steer = -command.steer, .handbrake = false};
    stuckSince_ = -1.0;
  }
  input.setAxis(Axis::Throttle, command.throttle);
  input.setAxis(Axis::Brake, command.brake);
  input.setAxis(Axis::Steer, command.steer);
}

bool Autopilot::ram(const glm::vec3& position, const glm::vec3& forward, float speedKmh, DriveCommand& command) {
  const GameplayScript* level = GameplayScript::gsh.get();
  const Image* healthBar = level != nullptr ? level->hud.healthBar.get() : nullptr;
  if (healthBar == nullptr) return false;
  const double now = gameTime();
  const float health = healthBar->fillAmount();
  if (health < healthSeen_) {
    ramBackUntil_ = now + kRamBackSeconds;
    // On the game_seconds scale, so that --shot-level-time can aim at it.
    log::info("autopilot: hit a crash object at {:.1f} s, health {:.2f}", now - startTime_, health);
  }
  healthSeen_ = health;
  if (health <= 0.0f) return false;  // the offer or the ending takes it from here
  const glm::vec2 ahead = glm::length(glm::vec2(forward.x, forward.z)) > 1e-3f
                              ? glm::normalize(glm::vec2(forward.x, forward.z))
                              : glm::vec2(0.0f, 1.0f);
  const auto offsetOf = [&position](const PlayerHealthHandler& crash) {
    const glm::vec3 at = crash.transform().position();
    return glm::vec2(at.x - position.x, at.z - position.z);
  };
  if (ramBackUntil_ > now) {
    command = {.throttle = 0.0f, .brake = 1.0f, .steer = 0.0f, .handbrake = false};
    ramStuckSince_ = -1.0;
    return true;
  }
  // Keeps its target while it is still ahead, else takes the nearest one ahead.
  PlayerHealthHandler* target = ramTarget_.get();
  if (target != nullptr && glm::dot(offsetOf(*target), ahead) < -halfLengthMetres_) target = nullptr;
  if (target == nullptr) {
    float nearest = kRamAheadMetres;
    for (const Handle<PlayerHealthHandler>& handle : crashObjects_) {
      PlayerHealthHandler* crash = handle.get();
      if (crash == nullptr || !crash->isActiveAndEnabled()) continue;
      const glm::vec2 offset = offsetOf(*crash);
      const float along = glm::dot(offset, ahead);
      const float side = std::abs(offset.x * ahead.y - offset.y * ahead.x);
      if (along > halfLengthMetres_ * 0.5f && along < nearest && side < kRamSideMetres) {
        nearest = along;
        target = crash;
      }
    }
    ramTarget_ = target;
  }
  if (target == nullptr) return false;
  const glm::vec2 to = glm::normalize(offsetOf(*target));
  // Left-handed ground plane (x right, z forward): a target to the right has a negative cross product.
  const float angle = std::atan2(-(ahead.x * to.y - ahead.y * to.x), glm::dot(ahead, to));
  const VehicleKit* kit = engine_.services().get<VehicleKit>();
  const VehicleController* vehicle = kit != nullptr ? kit->drivenVehicle() : nullptr;
  const float lock = vehicle != nullptr ? vehicle->tuning().steeringLockDegrees : 35.0f;
  command.steer = std::clamp(glm::degrees(angle) / lock, -1.0f, 1.0f);
  command.throttle = speedKmh < kRamKmh ? 0.6f : 0.0f;
  command.brake = speedKmh > kRamKmh + 4.0f ? 0.5f : 0.0f;
  // Pressed against it without a hit (a graze along a wall): back off and come again.
  if (std::abs(speedKmh) < 1.0f) {
    if (ramStuckSince_ < 0.0) ramStuckSince_ = now;
    if (now - ramStuckSince_ > kRamStuckSeconds) ramBackUntil_ = now + kRamBackSeconds;
  } else {
    ramStuckSince_ = -1.0;
  }
  return true;
}

void Autopilot::hitch() {
  VirtualInput& input = engine_.services().require<InputSystem>().virtualInput();
  const VehicleKit* kit = engine_.services().get<VehicleKit>();
  const VehicleController* vehicle = kit != nullptr ? kit->drivenVehicle() : nullptr;
  GameplayScript* level = GameplayScript::gsh.get();
  const JointScript* joint = hitch_.get();
  if (vehicle == nullptr || level == nullptr) return;
  input.setAxis(Axis::Steer, 0.0f);
  if (joint == nullptr || joint->hitched()) {
    // The hitch froze the tractor and put the gear forward again; the dialog's OK (handleDialogs) goes on.
    input.setAxis(Axis::Throttle, 0.0f);
    input.setAxis(Axis::Brake, 0.0f);
    const Rigidbody* body = vehicle->rigidbody();
    if (!showing(level->dialogs.ObjectiveDialog) && level->isForwardGear() && body != nullptr && !body->isKinematic()) {
      phase_ = Phase::Drive;
      legStarted_ = false;
    }
    return;
  }
  if (gameTime() - phaseTime_ > kHitchSeconds) {
    finish(false, "the trailer was not hitched");
    return;
  }
  if (level->isForwardGear()) {
    input.setAxis(Axis::Throttle, 0.0f);
    if (level->hud.GearButton) click(Handle<GameObject>(&level->hud.GearButton->gameObject()), "");
    return;
  }
  // In reverse the throttle backs the vehicle: a walking pace, coasting when faster.
  const float backwardsKmh = -vehicle->forwardSpeedKmh();
  input.setAxis(Axis::Brake, 0.0f);
  input.setAxis(Axis::Throttle, backwardsKmh < kHitchReverseKmh ? 0.35f : 0.0f);
}

bool Autopilot::wade(const glm::vec3& position, const glm::vec3& forward, float speedKmh, DriveCommand& command) {
  // The nearest point of each water's volume: its middle may lie beyond trees and rocks on the bank, while the edge
  // next to the road is open ground.
  glm::vec2 target{0.0f};
  float best = kWaterReachMetres;
  for (const Handle<CollisiionDetection>& handle : waters_) {
    const CollisiionDetection* water = handle.get();
    if (water == nullptr || !water->isActiveAndEnabled()) continue;
    if (water->gameOver()) {
      command = {.throttle = 0.0f, .brake = 0.0f, .steer = 0.0f, .handbrake = false};
      return true;  // in: the failure takes it from here
    }
    const Transform& t = water->transform();
    glm::vec3 local = t.inverseTransformPoint(position);
    if (const BoxCollider* box = water->gameObject().getComponent<BoxCollider>()) {
      // A little inside the edge, so that it is entered and not only touched.
      const glm::vec3 half = glm::max(box->size() * 0.5f - glm::vec3(2.0f), glm::vec3(0.0f));
      local = glm::clamp(local, box->center() - half, box->center() + half);
    } else {
      local = glm::vec3(0.0f);
    }
    const glm::vec3 point = t.transformPoint(local);
    const float distance = glm::length(glm::vec2(point.x - position.x, point.z - position.z));
    if (distance < best) {
      best = distance;
      target = {point.x, point.z};
    }
  }
  if (best >= kWaterReachMetres) return false;
  const glm::vec2 offset = target - glm::vec2(position.x, position.z);
  const glm::vec2 to = glm::length(offset) > 1e-3f ? glm::normalize(offset) : glm::vec2(0.0f, 1.0f);
  const glm::vec2 ahead = glm::length(glm::vec2(forward.x, forward.z)) > 1e-3f
                              ? glm::normalize(glm::vec2(forward.x, forward.z))
                              : glm::vec2(0.0f, 1.0f);
  // Left-handed ground plane (x right, z forward): water to the right has a negative cross product.
  const float angle = std::atan2(-(ahead.x * to.y - ahead.y * to.x), glm::dot(ahead, to));
  const VehicleKit* kit = engine_.services().get<VehicleKit>();
  const VehicleController* vehicle = kit != nullptr ? kit->drivenVehicle() : nullptr;
  const float lock = vehicle != nullptr ? vehicle->tuning().steeringLockDegrees : 35.0f;
  command.steer = std::clamp(glm::degrees(angle) / lock, -1.0f, 1.0f);
  command.throttle = speedKmh < kRamKmh * 1.5f ? 0.6f : 0.0f;
  command.brake = 0.0f;
  return false;
}

bool Autopilot::waitForBoom(const glm::vec3& position, const glm::vec3& forward, float speedKmh,
                            DriveCommand& command) const {
  float nearest = kBoomLookMetres;
  for (const Handle<BarrierBoom>& handle : booms_) {
    const BarrierBoom* boom = handle.get();
    if (boom == nullptr || boom->isOpen() || !boom->gameObject().activeInHierarchy()) continue;
    // In the boom's own frame: it stands across x, traffic passes along +z.
    const Transform& t = boom->transform();
    const glm::vec3 d = position - t.position();
    const float across = glm::dot(d, t.right());
    const float before = -glm::dot(d, t.forward());
    const float halfWidth = boom->blocker ? boom->blocker->size().x * 0.5f : kBoomReachMetres;
    const bool towards = glm::dot(forward, t.forward()) > 0.3f;
    if (towards && before > 0.0f && std::abs(across) < halfWidth) nearest = std::min(nearest, before);
  }
  if (nearest >= kBoomLookMetres) return false;
  const float room = nearest - halfLengthMetres_ - kBoomGapMetres;
  const float allowedKmh = std::sqrt(2.0f * kBoomBrakingMps2 * std::max(room, 0.0f)) * 3.6f;
  if (room <= 0.3f || speedKmh > allowedKmh) {
    command.throttle = 0.0f;
    // Braking at a standstill would engage reverse.
    command.brake = speedKmh > kHoldKmh ? std::clamp((speedKmh - allowedKmh) / 8.0f, 0.3f, 1.0f) : 0.0f;
  }
  return room <= 0.3f;
}

bool Autopilot::yieldToTraffic(DriveCommand& command, glm::vec2 position, glm::vec2 forward, float speedKmh) const {
  const TrafficSystem* traffic = traffic_.get();
  if (traffic == nullptr || glm::length(forward) < 1e-3f) return false;
  forward = glm::normalize(forward);
  // A bus-sized body, planning its stops gently and a little short.
  constexpr glm::vec2 kHalfSize{1.3f, 6.0f};
  constexpr float kBrakingMps2 = 2.0f;
  constexpr float kGapMetres = 4.0f;
  float limitKmh = 1000.0f;
  bool waitsForUs = false;
  const float gap = traffic->gapAhead(position, forward, kHalfSize, 45.0f, &waitsForUs);
  if (gap < 45.0f) limitKmh = gap < kGapMetres ? 0.0f : std::sqrt(2.0f * kBrakingMps2 * (gap - kGapMetres)) * 3.6f;
  float metres = 0.0f;
  SignalLight light = SignalLight::Green;
  if (traffic->signalAhead(position, forward, 70.0f, metres, light) && light != SignalLight::Green) {
    const float toLine = metres - kHalfSize.y - 1.0f;
    const float v = std::max(speedKmh, 0.0f) / 3.6f;
    // On amber it goes on only when it could not stop comfortably any more.
    const bool stop = light == SignalLight::Red || toLine > v * v / (2.0f * 3.0f);
    if (stop && toLine > -1.0f) {
      limitKmh = std::min(limitKmh, toLine < 0.5f ? 0.0f : std::sqrt(2.0f * kBrakingMps2 * toLine) * 3.6f);
    }
  }
  // Traffic crossing the junction ahead goes first; once we are close to it, it keeps out for us.
  if (traffic->junctionTakenAhead(position, forward, 45.0f, metres)) {
    const float toLine = metres - kHalfSize.y - 1.0f;
    if (toLine > -1.0f)
      limitKmh = std::min(limitKmh, toLine < 0.5f ? 0.0f : std::sqrt(2.0f * kBrakingMps2 * toLine) * 3.6f);
  }
  if (speedKmh < limitKmh - 1.0f) return false;
  command.throttle = 0.0f;
  // Standing, it lets the pedal go: held at a stop the brake would engage reverse.
  if (limitKmh < 0.5f && std::abs(speedKmh) < 1.5f) {
    command.brake = 0.0f;
  } else {
    command.brake = std::clamp((speedKmh - limitKmh) / 8.0f + 0.3f, 0.0f, 1.0f);
  }
  // A vehicle that waits for us to move is not worth waiting for: being stuck behind it backs us away.
  return limitKmh < 2.0f && !(waitsForUs && gap < 8.0f);
}

void Autopilot::logJunction(glm::vec2 position, double levelSeconds) {
  const TrafficSystem* traffic = traffic_.get();
  if (traffic == nullptr) return;
  int in = -1;
  for (std::size_t j = 0; j < traffic->junctions.size() && in < 0; ++j) {
    const TrafficJunction& junction = traffic->junctions[j];
    if (glm::length(junction.centre - position) < junction.radiusMetres) in = static_cast<int>(j);
  }
  if (in >= 0 && in != junctionIn_) {
    const glm::vec2 centre = traffic->junctions[static_cast<std::size_t>(in)].centre;
    log::debug("autopilot: drives into the junction at ({:.0f}, {:.0f}), {:.1f} s into the level", centre.x, centre.y,
               levelSeconds);
  }
  junctionIn_ = in;
}

bool Autopilot::pedestrianAhead(const glm::vec3& position, const glm::vec3& forward) const {
  const glm::vec2 ahead = glm::length(glm::vec2(forward.x, forward.z)) > 1e-3f
                              ? glm::normalize(glm::vec2(forward.x, forward.z))
                              : glm::vec2(0.0f, 1.0f);
  for (const Handle<CrossingWalker>& walker : walkers_) {
    if (!walker || !walker->isActiveAndEnabled() || !walker->isCrossing()) continue;
    const glm::vec3 at = walker->transform().position();
    const glm::vec2 offset(at.x - position.x, at.z - position.z);
    const float along = glm::dot(offset, ahead);
    const float side = std::abs(offset.x * ahead.y - offset.y * ahead.x);
    // Turning at a corner, a pedestrian just round it is beside the heading, not ahead of it: near is enough.
    const bool near = glm::length(offset) < kYieldNearMetres;
    if (along > 0.0f && ((along < kYieldAheadMetres && side < kYieldSideMetres) || near)) return true;
  }
  return false;
}

void Autopilot::finish(bool completed, const std::string& cause) {
  finished_ = true;
  completed_ = completed;
  cause_ = cause;
  if (InputSystem* input = engine_.services().get<InputSystem>()) input->virtualInput().reset();
  const int xpAfter = engine_.services().require<Store>().getInt(keys::kXp, keys::kXpDefault);
  if (phase_ != Phase::Outcome) {
    if (const GameplayScript* level = GameplayScript::gsh.get()) timeLeft_ = level->totalTime;
  }
  const GameplayScript* played = GameplayScript::gsh.get();
  const int stars = completed && played != nullptr ? played->starsEarned() : 0;
  const double seconds = phase_ == Phase::Outcome ? outcomeTime_ - startTime_ : gameTime() - startTime_;
  summary_ = summaryLine({.completed = completed,
                          .cause = cause,
                          .chapter = choice_.chapter,
                          .level = choice_.level,
                          .vehicle = vehicle_,
                          .gameSeconds = seconds,
                          .xpBefore = xpBefore_,
                          .xpAfter = xpAfter,
                          .stars = stars,
                          .style = std::string(drivingStyleName(style_)),
                          .timeLimitSeconds = timeLimit_,
                          .timeLeftSeconds = timeLeft_,
                          .note = note_});
  // Exact to the bit, so that the determinism test can compare where two runs of one seed leave the vehicle.
  if (const GameObject* vehicle = FinalSelectedBus::drivenVehicle()) {
    const Transform& t = vehicle->transform();
    const glm::vec3 p = t.position();
    const glm::vec3 f = t.forward();
    log::debug("autopilot: the vehicle ends at ({:.9g}, {:.9g}, {:.9g}) facing ({:.9g}, {:.9g}, {:.9g})", p.x, p.y, p.z,
               f.x, f.y, f.z);
  }
  phase_ = Phase::Done;
  out_ << summary_ << std::endl;
  if (endsRun_) engine_.requestQuit(completed ? 0 : 1);
}

}  // namespace bl::content
