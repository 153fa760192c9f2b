#include "app/GameSystems.h"

#include "state/ControlBindings.h"
#include "state/PrefKeys.h"

namespace bl::app {

GameSystems::GameSystems(Engine& engine, Store& store, bool headless)
    : engine_(engine),
      tweens_(engine.random()),
      ui_(engine),
      device_(engine, DeviceSettings{.headless = headless}),
      // Headless nothing is mixed: a clip's samples are made only if something reads them.
      clips_(44100, headless ? ClipLibrary::Synthesis::OnFirstRead : ClipLibrary::Synthesis::AtStart),
      audio_(AudioMixerSettings{.openDevice = !headless}) {
  Services& services = engine.services();
  input_.setBindings(storedBindings(store));
  engine.addSystem(input_);
  services.provide<InputSystem>(&input_);
  engine.addSystem(tweens_);
  services.provide<TweenSystem>(&tweens_);
  engine.addSystem(device_);
  services.provide<Device>(&device_);
  engine.addSystem(physics_);
  services.provide<PhysicsWorld>(&physics_);
  // Written every driving frame: saved with other keys, at pause and at exit, so that driving writes no file.
  store.deferCommits(keys::kCarSpeed);
  vehicles_.setSpeedSink([&store](float kmh) { store.setFloat(keys::kCarSpeed, kmh); });
  // Nothing is drawn headless: the follow camera casts no clearance rays there.
  vehicles_.setViewsDrawn(!headless);
  services.provide<VehicleKit>(&vehicles_);
  engine.addSystem(ui_);
  services.provide<UiSystem>(&ui_);
  services.provide<ClipLibrary>(&clips_);
  // Opened while the window and the first scene are made; a failure is logged when it is known.
  audio_.openInBackground();
  engine.addSystem(audio_);
  services.provide<AudioMixer>(&audio_);
}

GameSystems::~GameSystems() {
  Services& services = engine_.services();
  for (EngineSystem* system :
       std::initializer_list<EngineSystem*>{&audio_, &ui_, &physics_, &device_, &tweens_, &input_}) {
    engine_.removeSystem(*system);
  }
  services.provide<AudioMixer>(nullptr);
  services.provide<ClipLibrary>(nullptr);
  services.provide<UiSystem>(nullptr);
  services.provide<VehicleKit>(nullptr);
  services.provide<PhysicsWorld>(nullptr);
  services.provide<Device>(nullptr);
  services.provide<TweenSystem>(nullptr);
  services.provide<InputSystem>(nullptr);
}

}  // namespace bl::app
