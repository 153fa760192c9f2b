/*
 * Links a replay to the running game: it detects a level's end, names buttons and finds them
 * again, hashes the final state, and copies the global game state out and back. OutcomeWatch keeps
 * state between calls and needs regular updates, as it takes its times from the update that first
 * sees the start or the end. findButton compares names made by buttonPath, so the two agree by
 * construction.
 */
#include "content/replay/internal/ReplayCommon.h"

#include <bit>
#include <vector>

#include "content/gameplay/LevelCatalog.h"
#include "content/levels/LevelData.h"
#include "level/GameplayScript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "state/GameConstant.h"
#include "state/GameState.h"
#include "state/PlayerPrefTags.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl::content::replay {

namespace {

bool showing(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

// Climbs to the root, then joins the names from the root down. A leading @ marks the persistent
// scene and takes no slash: "@Menu/Play" against "Menu/Play".
std::string objectPath(const GameObject& object, bool persistent) {
  std::vector<const Transform*> chain;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) chain.push_back(t);
  std::string path = persistent ? "@" : "";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty() && path != "@") path += '/';
    path += (*it)->gameObject().name();
  }
  return path;
}

// The active scene comes before the persistent one. buttonPath numbers buttons of the same path by
// this order, so changing it changes their names.
template <class Visit>
void forEachButton(Engine& engine, Visit visit) {
  for (Scene* scene : {&engine.activeScene(), &engine.scenes().persistentScene()}) {
    const bool persistent = scene == &engine.scenes().persistentScene();
    scene->forEachObject([&](GameObject& object) {
      if (Button* button = object.getComponent<Button>()) visit(*button, persistent);
    });
  }
}

template <class T>
std::uint64_t mix(T value, std::uint64_t hash) {
  return fnv1a(std::string_view(reinterpret_cast<const char*>(&value), sizeof(value)), hash);
}

}  // namespace

// Returns true once the outcome has settled. The update that first sees the level started only
// records the start.
bool OutcomeWatch::update(Engine& engine) {
  const GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr) return false;
  const double now = engine.time().time();
  if (!started_) {
    if (!level->isStarted()) return false;
    started_ = true;
    startTime_ = now;
    const LevelCatalog* catalog = engine.findObjectOfType<LevelCatalog>(true);
    const LevelData* data =
        catalog != nullptr ? catalog->level(GameConstant::currentChapter, level->levelNumber) : nullptr;
    // Without a catalogue or an entry for the level, the limit is 0.
    timeLimit_ = data != nullptr ? data->timeLimitSeconds : 0.0;
    return false;
  }
  const bool complete = showing(level->dialogs.LevelCompleteDialog);
  if (!complete && !showing(level->dialogs.LevelFailDialog)) return false;
  // Time and time left are taken when the dialog is first seen, so the settling wait below is not
  // counted in them.
  if (!hasOutcome_) {
    hasOutcome_ = true;
    outcomeTime_ = now;
    timeLeft_ = level->totalTime;
  }
  // A failed level waits only for the settling time; a completed one also until no count-up is
  // pending.
  if (now - outcomeTime_ < kOutcomeSettleSeconds || (complete && level->pendingCountUps() != 0)) return false;
  completed_ = complete;
  cause_ = complete ? "destination reached" : failureCause(*level);
  return true;
}

// Runs on with the clock until there is an outcome, then stands still. It is measured from the
// start that update records.
double OutcomeWatch::gameSeconds(const Engine& engine) const {
  return (hasOutcome_ ? outcomeTime_ : engine.time().time()) - startTime_;
}

// The first button with a path gets the bare path; later ones get the number of those before them,
// so the third ends in "#2".
std::string buttonPath(Engine& engine, const Button& button) {
  const bool persistent = &button.gameObject().scene() == &engine.scenes().persistentScene();
  const std::string path = objectPath(button.gameObject(), persistent);
  int before = 0;
  bool found = false;
  forEachButton(engine, [&](Button& other, bool otherPersistent) {
    // The walk has no early exit, so once the button is reached the rest are passed over.
    if (found || &other == &button) {
      found = true;
      return;
    }
    // Comparing the names first spares building a path for most buttons.
    if (otherPersistent == persistent && other.gameObject().name() == button.gameObject().name() &&
        objectPath(other.gameObject(), otherPersistent) == path) {
      ++before;
    }
  });
  return before == 0 ? path : path + "#" + std::to_string(before);
}

// Returns null when no button has the path. Every button tried costs a further walk over all
// buttons inside buttonPath.
Button* findButton(Engine& engine, const std::string& path) {
  Button* match = nullptr;
  forEachButton(engine, [&](Button& button, bool /*persistent*/) {
    if (match == nullptr && buttonPath(engine, button) == path) match = &button;
  });
  return match;
}

// Floats go in by their bits, so the smallest difference changes the hash, even 0.0 against -0.0.
// Without a driven vehicle or a level, that part is left out.
std::uint64_t finalStateHash(Engine& engine, const Store& store) {
  std::uint64_t hash = fnv1a("busline");
  if (const GameObject* vehicle = FinalSelectedBus::drivenVehicle()) {
    const Transform& t = vehicle->transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    for (const float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) hash = mix(std::bit_cast<std::uint32_t>(f), hash);
    if (const auto* body = vehicle->getComponent<Rigidbody>(); body != nullptr && body->isInWorld()) {
      const glm::vec3 v = body->velocity();
      const glm::vec3 w = body->angularVelocity();
      for (const float f : {v.x, v.y, v.z, w.x, w.y, w.z}) hash = mix(std::bit_cast<std::uint32_t>(f), hash);
    }
  }
  if (const GameplayScript* level = GameplayScript::gsh.get()) {
    hash = mix(std::bit_cast<std::uint32_t>(level->totalTime), hash);
    hash = mix(level->isGameComplete, hash);
  }
  for (const Store::Entry& e : store.entries()) {
    hash = fnv1a(e.key, hash);
    // Without the type, int 0 and float 0.0 would hash alike, as both are four zero bytes.
    hash = mix(static_cast<int>(e.type), hash);
    switch (e.type) {
      case ValueType::Int: hash = mix(e.intValue, hash); break;
      case ValueType::Float: hash = mix(std::bit_cast<std::uint32_t>(e.floatValue), hash); break;
      case ValueType::String: hash = fnv1a(e.stringValue, hash); break;
    }
  }
  (void)engine;
  return hash;
}

ReplayGameState captureGameState() {
  return {.screenNo = GameConstant::screenNo,
          .vehicleNo = GameConstant::vehicleNo,
          .currentChapter = GameConstant::currentChapter,
          .sceneChange = GameConstant::sceneChange,
          .adCounter = gameState().values.ads.ad_Counter,
          .isWatchVedioLevel = GameConstant::isWatchVedioLevel,
          .isMusicOn = PlayerPrefTags::isMusicOn,
          .isSoundOn = PlayerPrefTags::isSoundOn};
}

void applyGameState(const ReplayGameState& state) {
  GameConstant::screenNo = state.screenNo;
  GameConstant::vehicleNo = state.vehicleNo;
  GameConstant::currentChapter = state.currentChapter;
  GameConstant::sceneChange = state.sceneChange;
  gameState().values.ads.ad_Counter = state.adCounter;
  GameConstant::isWatchVedioLevel = state.isWatchVedioLevel;
  PlayerPrefTags::isMusicOn = state.isMusicOn;
  PlayerPrefTags::isSoundOn = state.isSoundOn;
}

}  // namespace bl::content::replay
