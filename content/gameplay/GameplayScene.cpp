// The gameplay scene. Sections: lighting / world and levels / cameras / sounds / controls and
// HUD / buildGameplayScene.

#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/FuelBuilder.h"

#include <chrono>
#include <memory>

#include "content/gameplay/CargoBuilder.h"
#include "content/gameplay/ControlsChooserBuilder.h"
#include "content/gameplay/EnvironmentBuilder.h"
#include "content/gameplay/HazardBuilder.h"
#include "content/gameplay/HudBuilder.h"
#include "content/gameplay/LevelCatalog.h"
#include "content/gameplay/LevelObjects.h"
#include "content/gameplay/LevelWeather.h"
#include "content/gameplay/MissionBuilders.h"
#include "content/gameplay/TrafficBuilder.h"
#include "content/gameplay/TrailerBuilder.h"
#include "content/gameplay/UiKit.h"
#include "content/gameplay/VehiclePrefabs.h"
#include "content/levels/LevelData.h"
#include "content/ui/GameTheme.h"
#include "level/ClockPreview.h"
#include "level/ControlsAfterObjective.h"
#include "level/GameplayScript.h"
#include "level/PlayerDriving.h"
#include "level/RatePromptOpener.h"
#include "level/RoadRescue.h"
#include "missions/CameraShake.h"
#include "missions/Colliding.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "state/GameConstant.h"
#include "vehicle/AccelerometerInput.h"
#include "vehicle/AllEngineSounds.h"
#include "vehicle/CarDustParticle.h"
#include "vehicle/DashBoardControls.h"
#include "vehicle/FinalSelectedBus.h"
#include "vehicle/ImpactFeedback.h"
#include "vehicle/RearViewCamera.h"
#include "vehicle/VehicleStandIn.h"
#include "world/MinimapMarkers.h"
#include "world/NightLook.h"
#include "world/RearView.h"
#include "world/ScreenViewport.h"
#include "world/WeatherSystem.h"

namespace bl::content {

namespace {

// What the section builders below share during one build. It holds references to objects owned
// elsewhere and lives on the stack of buildGameplayScene, so nothing that outlasts the build may
// keep a pointer to it.
struct Context {
  Scene& scene;
  GameplayScript& gameplay;
  std::shared_ptr<WorldPalette> palette;
  const ClipLibrary* clips;

  // Returns null when the engine has no clip library. The scene is still built then, with the
  // sources and templates simply given a null clip.
  std::shared_ptr<const AudioClip> clip(std::string_view name) const {
    return clips != nullptr ? clips->clip(name) : nullptr;
  }
};

// ---- lighting

void buildLighting(Context& c) {
  // Everything made here is handed to the level controller's lighting group, which starts out in
  // the day state: day sky, day ambient colours, sun on, moon and rain off.
  GameplayScript& g = c.gameplay;
  g.lighting.DaySkyBox = Material::sky(SkyGradient::day(), "day sky");
  g.lighting.nightSkyBox = Material::sky(SkyGradient::night(), "night sky");
  g.lighting.rainySkyBox = Material::sky(SkyGradient::rain(), "rain sky");

  GameObject& environment = c.scene.createObject("Scene Environment");
  // The fog ends at 520, short of the main camera's far clip of 600, so distant objects fade into
  // the haze before they would be cut off. Keep that order if either number changes.
  auto& settings = environment.addComponent<SceneEnvironment>(EnvironmentSettings{
      .sky = g.lighting.DaySkyBox,
      .ambient = {AmbientMode::Gradient, g.lighting.dayAmbient[0], g.lighting.dayAmbient[1], g.lighting.dayAmbient[2]},
      .fog = {.enabled = true, .colour = {0.84f, 0.90f, 0.96f}, .startMeters = 90.0f, .endMeters = 520.0f}});
  g.lighting.sceneEnvironment = &settings;

  GameObject& sun = c.scene.createObject("Sun");
  sun.transform().setEulerAngles({50.0f, -35.0f, 0.0f});
  sun.addComponent<Light>(LightSettings{.colour = {1.0f, 0.95f, 0.85f}, .intensity = 0.66f});
  g.lighting.directionallight_day = &sun;
  GameObject& moon = c.scene.createObject("Moon");
  moon.transform().setEulerAngles({40.0f, 150.0f, 0.0f});
  moon.addComponent<Light>(LightSettings{.colour = {0.62f, 0.70f, 1.0f}, .intensity = 0.32f});
  moon.setActive(false);
  g.lighting.directionalLight_night = &moon;

  GameObject& rain = c.scene.createObject("Rain");
  ParticleSettings drops = ParticleSettings::rain();
  // Keeps activation and playback apart: switching the rain object on does not by itself start the
  // drops.
  drops.playOnEnable = false;
  g.lighting.rainEffect = &rain.addComponent<ParticleSystem>(drops);
  rain.setActive(false);  // until the rain of a rainy level (and its weather preset) turns it on

  GameObject& weather = c.scene.createObject("Weather");
  // Switched off before the component is added, so WeatherSystem joins an inactive object and its
  // Rain is set before it can run. LevelWeather goes on the controller's own object instead and
  // reaches the system through a pointer.
  weather.setActive(false);
  auto& system = weather.addComponent<WeatherSystem>();
  system.Rain = &rain;
  auto& levelWeather = g.gameObject().addComponent<LevelWeather>();
  levelWeather.gameplay = &g;
  levelWeather.weather = &system;
}

// ---- dust

// Dust behind the rear wheels, shown by the vehicle's CarDustParticle while it is driven fast enough: only on the
// mountain's gravel roads and verges, never on town asphalt.
void addDust(Scene& scene, GameObject& vehicle) {
  std::vector<WheelCollider*> wheels;
  vehicle.getComponentsInChildren(wheels, true);
  auto& dust = vehicle.addComponent<CarDustParticle>();
  for (const WheelCollider* wheel : wheels) {
    // Measured in the vehicle's own space, so the tests for rear and left below hold however the
    // vehicle is placed or turned in the world.
    const glm::vec3 axle = vehicle.transform().inverseTransformPoint(wheel->transform().position());
    // Positive z is ahead of the vehicle's origin, so this passes over the front wheels. It relies
    // on the origin lying between the front and rear axles.
    if (axle.z > 0.0f) continue;
    GameObject& effect = scene.createObject(axle.x < 0.0f ? "Dust Left" : "Dust Right", &vehicle.transform());
    // Low and just behind the tyre: a wheel of radius 0.5 with its axle at (-1.1, 0.5, -3.0) gets
    // its dust at (-1.1, 0.2, -3.5).
    effect.transform().setLocalPosition({axle.x, axle.y - wheel->radius() * 0.6f, axle.z - wheel->radius()});
    effect.addComponent<ParticleSystem>(ParticleSettings::dust());
    effect.setActive(false);
    (axle.x < 0.0f ? dust.p1 : dust.p2) = &effect;
  }
}

// ---- world and levels

void buildWorld(Context& c, const std::vector<ChapterData>& chapters, const GameplaySceneSettings& settings) {
  GameplayScript& g = c.gameplay;
  // A chapter that does not exist plays chapter 0, as the level controller decides.
  const int requested = GameConstant::currentChapter;
  // With three chapters, 0 to 2 are taken as they are, while -1 or 3 falls back to 0.
  // buildGameplayScene works out the same choice twice more, for the dust and for the missions;
  // all must agree, or missions would be built for a chapter whose world is empty.
  const std::size_t chosen =
      requested >= 0 && requested < static_cast<int>(chapters.size()) ? static_cast<std::size_t>(requested) : 0;
  GameObject& levels = c.scene.createObject("Levels");
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    const ChapterData& chapter = chapters[i];
    const std::string name = "Environment " + std::to_string(chapter.chapter) + " " + chapter.environment.name;
    // Every chapter has its environment; only the one being played is filled, since a level never shows another
    // chapter's world and building one costs a tenth of a second and a few megabytes.
    GameObject& environment =
        i == chosen ? buildEnvironment(c.scene, chapter.environment, *c.palette, name, settings.stopRequested)
                    : buildEnvironmentRoot(c.scene, name);
    // One entry is added for each chapter, filled or not, so that a chapter's index finds its own
    // environment in this list and its own objects in the lists below.
    g.levels.env.emplace_back(&environment);
    if (i == chosen) {
      // Traffic hangs under the environment it drives in and is made for the chosen chapter alone.
      // The two overrides come straight from the scene settings.
      buildTraffic(c.scene, environment.transform(), chapter, *c.palette,
                   {.vehiclesOverride = settings.trafficVehicles, .pedestriansOverride = settings.trafficPedestrians});
    }
    // Unlike the environment, the level objects are built for every chapter. Later steps, such as
    // the hazards, look up levels.Modes by chapter index and need these lists to stay in step.
    const ChapterObjects objects = buildChapterObjects(c.scene, levels.transform(), chapter, *c.palette);
    g.levels.Modes.emplace_back(objects.modes);
    g.levels.modesSpawnpoints.emplace_back(objects.spawnPoints);
    g.levels.SpownPoint_3rdLevel.emplace_back(objects.revive3);
    g.levels.SpownPoint_8rdLevel.emplace_back(objects.revive8);
    g.levels.Modes_Anim_camears.emplace_back(objects.introCameras);
  }
  // The time limits and objectives are the chosen chapter's.
  for (const LevelData& level : chapters[chosen].levels) {
    // Both lists follow the order of the chapter's levels, so entry 0 belongs to the first one.
    // Add to them together, or times and objectives drift apart.
    g.levels.levelTime.push_back(level.timeLimitSeconds);
    g.levels.levelobj.push_back(level.objective);
  }
}

// ---- cameras

struct Cameras {
  // The follow component sits on the rig, while the camera that draws is on the main object two
  // levels below it. Callers that steer the view want the first; those that attach things to the
  // view want the second.
  VehicleCamera* follow = nullptr;
  GameObject* main = nullptr;
  Camera* minimap = nullptr;
  GameObject* mirror = nullptr;
};

Cameras buildCameras(Context& c, GameObject& bus) {
  Cameras cameras;
  // The kit's camera rig places itself behind the vehicle; the pivot under it pulls the view further back and up,
  // so the follow distance and height of each vehicle frame a whole bus.
  GameObject& rig = c.scene.createObject("Vehicle Camera");
  cameras.follow = &rig.addComponent<VehicleCamera>();
  cameras.follow->setTarget(&bus);
  GameObject& pivot = c.scene.createObject("Camera Pivot", &rig.transform());
  // Relative to the rig the view is 3 up, 7 back and pitched 7 degrees down. Since this is a fixed
  // offset below the rig, it adds to whatever distance and height the rig uses.
  pivot.transform().setLocalPosition({0.0f, 3.0f, -7.0f});
  pivot.transform().setLocalEulerAngles({7.0f, 0.0f, 0.0f});
  GameObject& main = c.scene.createObject("Main Camera", &pivot.transform());
  main.setTag("MainCamera");
  // The mask removes the minimap layer, so objects that belong to the map alone do not show up in
  // the driving view. The mirror's camera does the same, while the minimap camera keeps its
  // default mask.
  main.addComponent<Camera>(
      CameraSettings{.fieldOfViewDegrees = 58.0f, .nearClip = 0.3f, .farClip = 600.0f, .cullingMask = ~kMinimapLayer});
  main.addComponent<AudioListener>();
  // After the rig, so that it turns the view round after the rig has placed it.
  main.addComponent<RearViewCamera>();
  cameras.main = &main;

  // Its follow of the driven vehicle is the guidance builder's.
  GameObject& map = c.scene.createObject("Minimap Camera");
  // The projection is orthographic, so things keep their size on the map whatever their height.
  // Fog is off because a camera looking down from high up would otherwise see the ground through
  // the haze that begins at 90.
  cameras.minimap = &map.addComponent<Camera>(CameraSettings{.projection = Projection::Orthographic,
                                                             .orthographicSize = 100.0f,
                                                             .nearClip = 1.0f,
                                                             .farClip = 400.0f,
                                                             .depth = 1.0f,
                                                             .clear = ClearMode::SolidColour,
                                                             .background = {0.45f, 0.68f, 0.34f, 1.0f},
                                                             .fog = false,
                                                             .cachedStatics = true});

  GameObject& mirror = c.scene.createObject("Rear View Mirror");
  mirror.setTag("mirror");
  mirror.addComponent<Camera>(CameraSettings{
      .fieldOfViewDegrees = 50.0f, .nearClip = 0.3f, .farClip = 250.0f, .depth = 2.0f, .cullingMask = ~kMinimapLayer});
  // The camera gets no position here; RearView moves it each late update once there is a driven
  // vehicle. Its place on the screen is set at the end of the build, when the HUD frame exists.
  mirror.addComponent<RearView>();
  cameras.mirror = &mirror;
  return cameras;
}

// ---- sounds

Handle<AudioSource> sound(Context& c, Transform& parent, const char* name, std::string_view clip, bool loop,
                          float volume = 1.0f) {
  // Each sound gets an object and a source of its own, so sounds can overlap and be stopped one by
  // one. Nothing is played here; loop only decides what happens once playback has begun.
  GameObject& object = c.scene.createObject(name, &parent);
  auto& source = object.addComponent<AudioSource>();
  source.setClip(c.clip(clip));
  source.loop = loop;
  source.setVolume(volume);
  return &source;
}

void buildSounds(Context& c, DashBoardControls& dashboard) {
  GameplayScript& g = c.gameplay;
  Transform& root = c.scene.createObject("Sounds").transform();
  g.sounds.GPSound = sound(c, root, "Ambience", ClipLibrary::kDayAmbience, true, 0.5f);
  // These two are clips, not sources: the day and night ambience are kept beside the single
  // ambience source, which begins with the day one.
  g.sounds.GPSound1 = c.clip(ClipLibrary::kDayAmbience);
  g.sounds.GPSound2 = c.clip(ClipLibrary::kNightAmbience);
  g.sounds.rainsound = sound(c, root, "Rain", ClipLibrary::kRainLoop, true, 0.6f);
  g.sounds.buttonClickSound = sound(c, root, "Button Click", ClipLibrary::kButtonClick, false);
  g.sounds.LevelCompeleteSound = sound(c, root, "Level Complete", ClipLibrary::kLevelComplete, false);
  g.sounds.LevelFailSound = sound(c, root, "Level Fail", ClipLibrary::kLevelFail, false);
  g.sounds.brakesound = sound(c, root, "Air Brake", ClipLibrary::kAirBrake, false);
  // The coin tick serves twice: looping here, to run for as long as a count lasts, and as a single
  // shot for the checkpoint below.
  g.sounds.coinssound = sound(c, root, "Coins", ClipLibrary::kCoinTick, true);
  g.sounds.warninigSound = sound(c, root, "Warning", ClipLibrary::kWarningBeep, true, 0.7f);
  g.sounds.checkpointSound = sound(c, root, "Checkpoint", ClipLibrary::kCoinTick, false);
  g.sounds.deathsound = sound(c, root, "Crash", ClipLibrary::kExplosion, false);
  g.sounds.starSound = sound(c, root, "Star", ClipLibrary::kStarPop, false);
  // The indicator and engine start sounds belong to the dashboard rather than the level
  // controller. The engine start uses the engine loop clip without looping, so it runs through
  // once.
  dashboard.indicatorSound = sound(c, root, "Indicator", ClipLibrary::kIndicatorTick, true, 0.6f);
  dashboard.engineStartSound = sound(c, root, "Engine Start", ClipLibrary::kEngineLoop, false);
}

// ---- road hazards

void buildHazardsOfEveryLevel(Context& c, const std::vector<ChapterData>& chapters, const Fleet& fleet) {
  Transform& root = c.scene.createObject("Hazards").transform();
  const HazardTemplates templates =
      buildHazardTemplates(c.scene, root, c.clip(ClipLibrary::kExplosion), c.clip(ClipLibrary::kBump));
  // The bound on Modes makes this depend on buildWorld having run: with that list still empty, no
  // hazards would be built and no error given. The templates are made once above and serve all the
  // levels.
  for (std::size_t chapter = 0; chapter < chapters.size() && chapter < c.gameplay.levels.Modes.size(); ++chapter) {
    GameObject* modes = c.gameplay.levels.Modes[chapter].get();
    if (modes == nullptr) continue;
    for (const LevelData& level : chapters[chapter].levels) {
      // Levels count from 1 and children from 0, so level 3 is child 2. A number of 0 would wrap
      // to a huge index, which the child count test on the next line turns away.
      const auto index = static_cast<std::size_t>(level.number - 1);
      if (level.missionEntries.empty() || index >= modes->transform().childCount()) continue;
      if (Transform* missions = modes->transform().child(index).find("Missions")) {
        buildHazards(c.scene, *missions, level, templates, c.gameplay, *c.palette);
      }
    }
  }
  // Roadside obstacles tagged "hurdle" knock audibly on every drivable root.
  fleet.bus->addComponent<Colliding>();
  // The drivable roots are the bus and the fleet entries from index 4 on. The loops for dust, bump
  // sounds and vehicle roots start at the same index, so a change to the fleet's order must reach
  // all of them.
  for (std::size_t v = 4; v < fleet.vehicles.size(); ++v) fleet.vehicles[v]->addComponent<Colliding>();
}

// ---- controls and HUD

void bindShortcuts(PlayerDriving& driving, const Hud& hud) {
  auto shortcut = [&driving](Action action, std::initializer_list<Button*> buttons) {
    PlayerDriving::Shortcut s{action, {}};
    // A missing button is stored as an empty handle, not left out; PlayerDriving skips it when the
    // key is pressed. The order of the list is the order in which the buttons are tried.
    for (Button* b : buttons) s.buttons.emplace_back(b);
    driving.shortcuts.push_back(std::move(s));
  };
  // One key serves two dialogs: the objective's OK button is tried first, and resume only if that
  // one cannot be pressed.
  shortcut(Action::Confirm, {hud.objectiveOk, hud.resume});
  shortcut(Action::StartEngine, {hud.engineStart});
  // P resumes as well as pauses: the resume button is the one on top while the pause dialog shows.
  shortcut(Action::Pause, {hud.resume, hud.pause});
  // Both halves of a switch are listed, here and in the pairs below, so the key presses whichever
  // one is showing and works as a toggle.
  shortcut(Action::Handbrake, {hud.handbrakeOn, hud.handbrakeOff});
  shortcut(Action::Camera, {hud.camera});
  shortcut(Action::Gear, {hud.gear});
  shortcut(Action::IndicatorLeft, {hud.leftIndicatorOn, hud.leftIndicatorOff});
  shortcut(Action::IndicatorRight, {hud.rightIndicatorOn, hud.rightIndicatorOff});
  shortcut(Action::Hazard, {hud.hazardOn, hud.hazardOff});
  shortcut(Action::Lights, {hud.lightsOn, hud.lightsOff});
  // An empty handle means no engine gate: PlayerDriving then treats the engine as running and lets
  // the vehicle drive at once.
  driving.engineStart = hud.engineStart != nullptr ? &hud.engineStart->gameObject() : nullptr;
}

// The rescue of a trapped vehicle: the level routes to put it back on, and its button above the middle of the view,
// where a player who is stuck looks.
void buildRoadRescue(Scene& scene, SpriteLibrary& sprites, GameObject& game, const Hud& hud,
                     const std::vector<ChapterData>& chapters) {
  auto& rescue = game.addComponent<RoadRescue>();
  for (const ChapterData& chapter : chapters) {
    // Each chapter gets a list, even one without levels, so that routes can be looked up by
    // chapter index and then by the level's position within the chapter.
    auto& routes = rescue.routes.emplace_back();
    for (const LevelData& level : chapter.levels) routes.push_back(level.route);
  }
  // Without a canvas the component still has its routes, but there is no button to call it.
  if (hud.canvas == nullptr) return;
  UiKit kit(scene, sprites);
  Button& button = kit.button(hud.canvas->transform(), "Reset To Road Button", Anchor::centre(), {0.0f, 150.0f},
                              {300.0f, 64.0f}, colours::kOrange, "Reset to road", nullptr, 26);
  button.onClick.add(rescue, &RoadRescue::ResetToRoad);
  // Built hidden, and handed to the rescue component, which holds the handle needed to show it.
  button.gameObject().setActive(false);
  rescue.resetButton = &button.gameObject();
}

}  // namespace

// Builds the scene in dependency order: chapters, controller, lighting and world, fleet, cameras,
// sounds, hazards, HUD, then missions and viewports. Most steps read what an earlier one left in
// the controller or returned, so moving one can leave it with empty handles. It fails if the
// chapters cannot be loaded or a stop is requested; a stop noticed after the world is built leaves
// the objects made so far in the scene.
Status buildGameplayScene(Scene& scene, const GameplaySceneSettings& settings) {
  if (settings.beforeBuild) settings.beforeBuild();
  useGameTheme(scene.engine());
  auto loaded = loadChapters(settings.assetsDir);
  // Loading comes before the first object is created, so a failure here adds nothing to the scene.
  if (!loaded) return fail(loaded.error());
  if (settings.stopRequested && settings.stopRequested()) return fail(kGameplayBuildStopped);
  // Shared and const: LevelCatalog keeps the list alive after this function returns, while the
  // builders below read the same copy by reference.
  auto chapters = std::make_shared<const std::vector<ChapterData>>(std::move(loaded).value());
  Engine& engine = scene.engine();

  GameObject& game = scene.createObject("Game");
  auto& gameplay = game.addComponent<GameplayScript>();
  auto& finalBus = game.addComponent<FinalSelectedBus>();
  auto& engineSounds = game.addComponent<AllEngineSounds>();
  game.addComponent<LevelCatalog>(chapters);
  auto palette = std::make_shared<WorldPalette>();
  // The callback captures the shared pointer by value, so the palette outlives the build for as
  // long as NightLook holds the callback.
  game.addComponent<NightLook>([palette](bool night) { palette->setNight(night); });
  auto& driving = game.addComponent<PlayerDriving>();
  game.addComponent<ClockPreview>();
  game.addComponent<RatePromptOpener>();
  game.addComponent<VehicleStandIn>();
  auto& dashboard = scene.createObject("Dashboard").addComponent<DashBoardControls>();
  // Named as the tilt relay's receiver.
  GameObject& mobileObject = scene.createObject(AccelerometerInput::kReceiverName);
  auto& mobile = mobileObject.addComponent<MobileInput>();
  mobileObject.addComponent<AccelerometerInput>();
  gameplay.vehicles.mobileButtonsHandler = &mobile;

  Context c{scene, gameplay, palette, engine.services().get<ClipLibrary>()};
  buildLighting(c);
  buildWorld(c, *chapters, settings);
  if (settings.stopRequested && settings.stopRequested()) return fail(kGameplayBuildStopped);

  GameObject& vehicles = scene.createObject("Vehicles");
  Fleet fleet = buildFleet(scene, vehicles.transform(), *palette, c.clip(ClipLibrary::kEngineLoop));
  finalBus.Vehicles.assign(fleet.vehicles.begin(), fleet.vehicles.end());
  finalBus.busParent = fleet.bus;
  engineSounds.engineSounds = fleet.engineSounds;
  // Both handles are given the same object: the bus root stands for the truck as well.
  gameplay.vehicles.BUS = fleet.bus;
  gameplay.vehicles.truck = fleet.bus;
  gameplay.hud.playerdot = fleet.minimapDots;
  buildCargo(scene, gameplay, *fleet.bus, *palette);
  const int chapter = GameConstant::currentChapter;
  const std::size_t played =
      chapter >= 0 && chapter < static_cast<int>(chapters->size()) ? static_cast<std::size_t>(chapter) : 0;
  // The test for an empty list comes first because played is 0 in that case too and would index
  // past the end.
  if (!chapters->empty() && (*chapters)[played].environment.theme == Theme::Mountain) {
    addDust(scene, *fleet.bus);
    for (std::size_t v = 4; v < fleet.vehicles.size(); ++v) addDust(scene, *fleet.vehicles[v]);
  }

  const Cameras cameras = buildCameras(c, *fleet.bus);
  // Two different things under one name: the vehicle selection gets the follow component on the
  // rig, the level controller gets the camera object itself.
  finalBus.vehicleCam = cameras.follow;
  gameplay.vehicles.vehicleCam = cameras.main;
  gameplay.hud.Minimapcam = cameras.minimap;
  gameplay.hud.mirror = cameras.mirror;
  buildSounds(c, dashboard);
  // Every drivable root knocks audibly; one source serves them all, as only one vehicle is driven at a time.
  const Handle<AudioSource> bump = sound(c, cameras.main->transform(), "Bump", ClipLibrary::kBump, false);
  // The source hangs under the main camera, where the audio listener is too, so a knock is heard
  // from the same spot whichever vehicle makes it.
  fleet.bus->addComponent<ImpactFeedback>().bumpSound = bump;
  for (std::size_t v = 4; v < fleet.vehicles.size(); ++v)
    fleet.vehicles[v]->addComponent<ImpactFeedback>().bumpSound = bump;
  // Needs the level objects from buildWorld and the vehicles from buildFleet, so it cannot move
  // above either.
  buildHazardsOfEveryLevel(c, *chapters, fleet);
  cameras.main->addComponent<CameraShake>();

  // Sprites come from the UI system when there is one; the images keep what they use alive either way.
  SpriteLibrary ownSprites;
  UiSystem* ui = engine.services().get<UiSystem>();
  const Hud hud = buildHud(scene, ui != nullptr ? ui->sprites() : ownSprites, ui != nullptr ? &ui->fonts() : nullptr,
                           gameplay, dashboard, mobile);
  // The first slot is filled even when there are no controls, with an empty handle. The remaining
  // controls therefore start at index 1 in either case.
  std::vector<Handle<GameObject>> shown{gameplay.hud.controls.empty() ? Handle<GameObject>()
                                                                      : gameplay.hud.controls[0]};
  shown.insert(shown.end(), gameplay.hud.remainingControls.begin(), gameplay.hud.remainingControls.end());
  dashboard.controls = shown;
  bindShortcuts(driving, hud);
  if (hud.objectiveOk != nullptr) {
    auto& controlsBack = game.addComponent<ControlsAfterObjective>();
    // Copied from the driving component, which bindShortcuts has filled just above; done earlier,
    // this would copy an empty handle.
    controlsBack.engineStart = driving.engineStart;
    hud.objectiveOk->onClick.add(controlsBack, &ControlsAfterObjective::confirmed);
  }
  UiKit missionKit(scene, ui != nullptr ? ui->sprites() : ownSprites);
  MissionContext missions{scene,        gameplay, *palette, c.clips, missionKit, hud.missionLayer,
                          cameras.main, {},       {},       {},      {}};
  std::vector<GameObject*> vehicleRoots{fleet.bus};
  for (std::size_t v = 4; v < fleet.vehicles.size(); ++v) vehicleRoots.push_back(fleet.vehicles[v]);
  // The context is passed on from builder to builder, and its arrowHandler is read when the
  // mission scene is put together below. Keep these calls ahead of that.
  buildGuidance(missions, *chapters, cameras.minimap->gameObject(), vehicleRoots);
  buildPassengers(missions, *chapters);
  buildVehicleSwitches(missions, *chapters, c.clip(ClipLibrary::kEngineLoop));
  wireFuelStations(scene, {.gasBar = hud.refuelPanel,
                           .gauge = hud.refuelGauge,
                           .balance = hud.refuelBalance,
                           .busCamera = cameras.main,
                           .bus = fleet.bus});
  buildRoadRescue(scene, ui != nullptr ? ui->sprites() : ownSprites, game, hud, *chapters);
  const int requested = GameConstant::currentChapter;
  const MissionScene missionScene{.scene = scene,
                                  .gameplay = gameplay,
                                  .bus = *fleet.bus,
                                  .chapters = *chapters,
                                  .chosen = requested >= 0 && requested < static_cast<int>(chapters->size())
                                                ? static_cast<std::size_t>(requested)
                                                : 0,
                                  .palette = *palette,
                                  .mainCamera = cameras.main,
                                  .controls = gameplay.hud.controls.empty() ? nullptr : gameplay.hud.controls[0].get(),
                                  .arrowHandler = missions.arrowHandler.get()};
  buildCargoMissions(missionScene);
  buildTrailerMissions(missionScene, vehicleRoots);

  auto& mapView = cameras.minimap->gameObject().addComponent<ScreenViewport>();
  mapView.frame = hud.minimapFrame;
  mapView.camera = cameras.minimap;
  hud.minimapMarkers->mapCamera = cameras.minimap;
  // The camera draws inside the frame less the viewport's inset on each side.
  hud.minimapMarkers->halfSize = hud.minimapFrame->sizeDelta() * 0.5f - glm::vec2(mapView.insetPixels);
  auto& mirrorView = cameras.mirror->addComponent<ScreenViewport>();
  mirrorView.frame = hud.mirrorFrame->getComponent<RectTransform>();
  mirrorView.camera = cameras.mirror->getComponent<Camera>();
  // Last on the canvas: over the objective, which waits for the answer.
  if (hud.canvas != nullptr) buildControlsChooser(hud.canvas->transform(), gameplay);
  return {};
}

void registerGameplayScene(Engine& engine, const GameplaySceneSettings& settings, int buildIndex) {
  // The settings are captured by value because the builder runs later, when the scene is loaded,
  // and by then the caller's object may be gone.
  engine.scenes().registerScene(
      {kGameplaySceneName, buildIndex, [settings](Scene& scene) {
         const auto start = std::chrono::steady_clock::now();
         // The status is passed on unchanged after the log line, so a failed or stopped build is
         // timed too, with the count of objects it had made by then.
         Status built = buildGameplayScene(scene, settings);
         const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
         log::debug("gameplay scene: {} objects built in {:.1f} ms", scene.objectCount(), took.count());
         return built;
       }});
}

}  // namespace bl::content
