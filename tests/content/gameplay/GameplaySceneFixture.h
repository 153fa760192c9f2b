#pragma once
// The real gameplay scene, built headless from the shipped level files (or a test's own), with the services a level
// uses: an in-memory store, physics, input, the UI (with a virtual pointer) and the vehicle kit publishing
// "CarSpeed". Tests choose the chapter, level and vehicle, then enter().

#include <filesystem>
#include <memory>

#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/LevelChoice.h"
#include "level/GameplayScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

class GameplaySceneFixture : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  InputSystem input;
  PhysicsWorld physics;
  VehicleKit kit;
  UiSystem ui;
  VirtualPointer pointer{ui};

  explicit GameplaySceneFixture(UiSettings uiSettings = {}) : ui(engine, uiSettings) {
    engine.addSystem(input);
    engine.services().provide<InputSystem>(&input);
    engine.addSystem(physics);
    engine.services().provide<PhysicsWorld>(&physics);
    kit.setSpeedSink([this](float kmh) { store->setFloat(keys::kCarSpeed, kmh); });
    engine.services().provide<VehicleKit>(&kit);
    engine.addSystem(ui);
    engine.services().provide<UiSystem>(&ui);
    engine.services().provide<Store>(store.get());
    // A player who has chosen their controls before: the first level's chooser would cover the objective.
    store->setInt(keys::kControlsChosen, 1);
  }
  ~GameplaySceneFixture() override {
    engine.scenes().unloadAll();
    engine.removeSystem(ui);
    engine.removeSystem(physics);
    engine.removeSystem(input);
  }

  static std::filesystem::path shippedAssets() { return BUSLINE_SOURCE_ASSETS; }

  // Writes the choice as the menus would and loads the scene at once; false when the build failed.
  Status enter(const content::LevelChoice& choice, const std::filesystem::path& assets = shippedAssets()) {
    content::enterLevel(*store, choice);
    if (!engine.scenes().isRegistered(content::kGameplaySceneName)) {
      content::registerGameplayScene(engine, {.assetsDir = assets}, 2);
    }
    Status loaded = engine.scenes().loadSceneNow(content::kGameplaySceneName);
    if (loaded) runFrames(2);  // the components start
    return loaded;
  }

  GameplayScript& level() { return *GameplayScript::gsh; }

  // Clicks a widget found by its path below root, and lets the click land.
  void click(GameObject& root, const char* path) {
    Transform* target = path[0] == '\0' ? &root.transform() : root.transform().find(path);
    ASSERT_NE(target, nullptr) << path;
    pointer.click(target->gameObject());
    runFrames(2);
  }
};

}  // namespace bl::test
