/*
 * SetUp registers the systems and services and attaches the ad and analytics facades. startLevel
 * then stores the choices in `setup` and loads a scene whose callback, build, creates the objects
 * and wires them by hand. Changes to `setup` or `rewire` must come before startLevel, because
 * build reads them while the scene is made. The raw pointers to the script, the selector, the bus
 * and the engine sound are filled by build and are null until then. TearDown lets the base fixture
 * finish first and only then unregisters the systems.
 */
#pragma once
// A headless gameplay scene built by hand: a GameplayScript wired to plain objects, texts, images and sounds, a
// FinalSelectedBus with the shared bus body and six vehicles of their own, and the services a level uses (an
// in-memory store, physics, the vehicle kit, input, a ready test-ads service attached to the facade, analytics on a
// temporary file). Tests set `setup` and the store, then startLevel().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsUtility.h"
#include "level/GameplayScript.h"
#include "platform/adservice/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "startup/CustomAnalytics.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "state/PrefKeys.h"
#include "tests/platform/adservice/AdEventRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "vehicle/AllEngineSounds.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl::test {

// Keeps the URLs in call order and opens nothing, so a test can check what would have been opened.
class RecordingLinks final : public LinkHandler {
 public:
  // The view is copied into a string, since the caller's buffer need not outlive the call.
  void openURL(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

// `chapters` and `levels` set the size of the scene; the other fields choose what is played in it
// and under which limit.
struct LevelSetup {
  // Chapters count from 0 and levels from 1: the defaults build chapters 0 and 1, each with levels
  // 1 to 10.
  int chapters = 2;
  int levels = 10;
  // Written to the store by startLevel; 0 leaves the key absent.
  int chapter = 0;
  int level = 1;
  int vehicle = 1;
  // The same limit goes to every level; build repeats it `levels` times.
  float timeLimit = 120.0f;
  // When true, build also gives testingLevel to the script. testingChapter is handed over in
  // either case.
  bool istesting = false;
  int testingChapter = 0;
  int testingLevel = 1;
};

// Where level i of chapter c starts.
inline glm::vec3 spawnPosition(int chapter, int level) {
  // Chapter 1, level 3 gives x = 1000 + 30 = 1030. With up to 100 levels in a chapter no two spawn
  // points coincide, so a position alone identifies the chapter and level.
  return {static_cast<float>(chapter) * 1000.0f + static_cast<float>(level) * 10.0f, 0.0f, 5.0f};
}
// The negative z keeps this point apart from the spawn points, which lie at z = 5.
inline glm::vec3 revive3Position(int chapter) { return {static_cast<float>(chapter) * 1000.0f, 0.0f, -50.0f}; }
// Differs from revive3Position only in z, -80 against -50, so a test can tell which of the two was
// used.
inline glm::vec3 revive8Position(int chapter) { return {static_cast<float>(chapter) * 1000.0f, 0.0f, -80.0f}; }

// The order of the members matters. They are destroyed in reverse, so the attachments and the
// recorder go before the services and the link handler they were given, and all of them go before
// the engine in the base class.
class LevelFixture : public EngineFixture {
 protected:
  // Declared first so that the folder is removed last, after the analytics service that was opened
  // on it.
  TempDir dataDir;
  std::unique_ptr<Store> store = Store::inMemory();
  PhysicsWorld physics;
  VehicleKit kit;
  InputSystem input;
  // readyAtOnce is static, so it can run here while the fixture is still being constructed.
  AdService ads{readyAtOnce()};
  AdEventRecorder adEvents{ads};
  RecordingLinks links;
  AdsUtility::Attachment adsAttachment;
  std::unique_ptr<AnalyticsService> analytics;
  CustomAnalytics::Attachment analyticsAttachment;
  // 8000 samples a second times 20 gives 160,000 silent samples. A sound that has stopped earlier
  // than that was stopped by code and did not simply run out.
  std::shared_ptr<const AudioClip> clip =
      std::make_shared<AudioClip>("tone", 8000, std::vector<float>(8000 * 20, 0.0f));  // 20 s
  LevelSetup setup;
  // Runs after the fixture's wiring, before the scene's components are created: tests take wiring away here.
  std::function<void(GameplayScript&)> rewire;

  GameplayScript* level = nullptr;
  FinalSelectedBus* selection = nullptr;
  GameObject* bus = nullptr;
  // The script is wired to these same three materials, so a test can recognise the chosen sky by
  // comparing pointers.
  std::shared_ptr<Material> daySky = Material::sky(SkyGradient::day(), "day");
  std::shared_ptr<Material> nightSky = Material::sky(SkyGradient::night(), "night");
  std::shared_ptr<Material> rainSky = Material::sky(SkyGradient::rain(), "rain");
  std::shared_ptr<const Sprite> sprites[4];  // control1, control2, gearF, gearR
  GameObject* engineSound = nullptr;

  // Loads no scene: the services have to be in place before startLevel creates the components that
  // use them.
  void SetUp() override {
    engine.addSystem(input);
    engine.addSystem(ads);
    engine.addSystem(physics);
    engine.services().provide<Store>(store.get());
    engine.services().provide<PhysicsWorld>(&physics);
    engine.services().provide<VehicleKit>(&kit);
    engine.services().provide<InputSystem>(&input);
    engine.services().provide<AdService>(&ads);
    AdsSettings adsSettings;
    adsSettings.packageIdentifier = "com.example.busline";
    // The attachment is kept in a member because a discarded return value would be destroyed at
    // the end of this statement.
    adsAttachment = AdsUtility::attach(ads, links, adsSettings);
    AdsUtility::initBannerObjects();
    ads.initialize(true);
    // With a ready delay of 0, one short step after initialize is enough to have the service ready
    // before the level starts.
    ads.update(0.01f);
    analytics = AnalyticsService::open(dataDir.path());
    analyticsAttachment = CustomAnalytics::attach(*analytics);
    // A static flag, so it is set for each test and not relied on from the last one.
    CustomAnalytics::AnalyticsOKToUse = true;
    for (int i = 0; i < 4; ++i) {
      // All four sprites hold the same single white pixel; only their pointers tell them apart.
      sprites[i] = std::make_shared<Sprite>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    }
    // Gives code that leaves the level a scene to load. Its loader builds nothing.
    engine.scenes().registerScene({"MainMenu", 1, [](Scene&) -> Status { return {}; }});
  }

  // The base teardown runs while the systems are still registered; they are then removed in the
  // reverse order of SetUp.
  void TearDown() override {
    EngineFixture::TearDown();
    // The systems die before the engine, which belongs to the base fixture.
    engine.removeSystem(physics);
    engine.removeSystem(ads);
    engine.removeSystem(input);
  }

  // Writes the chosen chapter, level and vehicle the way the menus do, loads the scene and runs its first frame.
  void startLevel() {
    // The chapter travels in a static and not in the store, so 0 is written like any other value
    // and means the first chapter.
    GameConstant::currentChapter = setup.chapter;
    // A 0 skips the write and does not erase the key: a level that the test stored itself stays in
    // force.
    if (setup.level > 0) store->setInt(keys::kCurrentLevel, setup.level);
    if (setup.vehicle > 0) store->setInt(keys::kSelectedBus, setup.vehicle);
    // Each run of build refills the raw pointers, so a pointer copied from an earlier load must
    // not be used after this.
    loadScene("GamePlay", [this](Scene& scene) { build(scene); });
    runFrames(1);
  }

  // Goes through the script's own button handler. Call startLevel first, since `level` is null
  // before it.
  void confirmObjective() { level->okButtonClicked(); }

  // An empty handle counts as inactive, so expecting false here also passes for an object that was
  // never wired. Check the handle itself where that difference matters.
  static bool active(const Handle<GameObject>& object) { return object && object->activeSelf(); }
  static bool active(const GameObject* object) { return object != nullptr && object->activeSelf(); }
  static bool playing(const Handle<AudioSource>& source) { return source && source->isPlaying(); }
  // Indexes count from 0 while levels count from 1, so level 3 is child 2 of its chapter's modes
  // object.
  GameObject& child(const Handle<GameObject>& parent, int index) const {
    return parent->transform().child(index).gameObject();
  }
  // Dereferences without a check, so the object must carry a Rigidbody. The bus and vehicles 4 to
  // 9 do; bodies 1 to 3 have none and rely on their parent's.
  Rigidbody& body(GameObject* object) const { return *object->getComponent<Rigidbody>(); }
  // A store without the key reads as the default balance, not as 0.
  int xp() const { return store->getInt(keys::kXp, keys::kXpDefault); }

  // Interstitials the facade asked the service for so far (shown, or refused while a card was up).
  int interstitialRequests() {
    // A step of zero seconds lets the service report what is pending before the count, without
    // advancing its time.
    ads.update(0.0f);
    int count = 0;
    for (const std::string& event : adEvents.events) {
      // Compares only the start of the text, so whatever follows the event's name does not matter.
      // One shown and one refused interstitial count as 2.
      if (event.starts_with("interstitialShown") || event.starts_with("interstitialFailed")) ++count;
    }
    return count;
  }
  // Reads the events back from disk and not from the service's memory. A failed read gives the
  // same empty list as a log without events, so pair a check for absence with one for an event
  // that must be there.
  std::vector<std::string> analyticsEvents() const {
    std::vector<std::string> names;
    auto events = AnalyticsService::readAll(dataDir.path());
    if (events.ok()) {
      for (const AnalyticsEvent& event : events.value()) names.push_back(event.name);
    }
    return names;
  }
  // Counts exact names only, and reads the whole log again on each call.
  int countEvents(const std::string& name) const {
    int count = 0;
    for (const std::string& event : analyticsEvents()) count += event == name ? 1 : 0;
    return count;
  }

 private:
  static AdServiceSettings readyAtOnce() {
    AdServiceSettings settings;
    settings.readyDelaySeconds = 0.0f;
    return settings;
  }

  // The wiring has to be complete when this returns, because startLevel runs the first frame right
  // after the load. Handles are set only to objects made earlier in the function, which fixes much
  // of the order.
  void build(Scene& scene) {
    // Objects without a parent go to the root of the scene. `isActive` sets the flag of this
    // object alone, not of its parent.
    const auto object = [&scene](const std::string& name, GameObject* parent = nullptr,
                                 bool isActive = true) -> GameObject& {
      GameObject& made = scene.createObject(name, parent != nullptr ? &parent->transform() : nullptr);
      made.setActive(isActive);
      return made;
    };
    // Returns a handle, so the result can be assigned straight to a field of the script.
    const auto text = [&](const std::string& name, const std::string& initial = "") -> Handle<Text> {
      Text& made = object(name).addComponent<Text>();
      made.setText(initial);
      return made;
    };
    const auto sound = [&](const std::string& name) -> Handle<AudioSource> {
      AudioSource& source = object(name).addComponent<AudioSource>();
      source.setClip(clip);
      return source;
    };
    // Starts full, so any drop in the fill amount comes from the code under test.
    const auto gauge = [&](const std::string& name) -> Handle<Image> {
      Image& image = object(name).addComponent<Image>();
      image.setType(ImageType::Filled);
      image.setFillAmount(1.0f);
      return image;
    };

    // Vehicles first: the bus body with its three variants, then vehicles 4-9, all inactive.
    GameObject& busBody = object("Bus", nullptr, false);
    // Kinematic and without gravity, so the bus keeps the exact position it is given although the
    // scene has no ground.
    busBody.addComponent<Rigidbody>(RigidbodySettings{.mass = 12000.0f, .isKinematic = true, .useGravity = false});
    busBody.addComponent<VehicleCameraConfig>();
    bus = &busBody;
    // The camera sits two steps below the follow component: rig, pivot, camera.
    GameObject& cameraRig = object("Camera rig");
    VehicleCamera& follow = cameraRig.addComponent<VehicleCamera>();
    GameObject& pivot = object("Pivot", &cameraRig);
    GameObject& vehicleCamera = object("Vehicle camera", &pivot);
    vehicleCamera.addComponent<Camera>();
    vehicleCamera.addComponent<AudioListener>();

    GameObject& selector = object("Selected vehicle");
    FinalSelectedBus& selected = selector.addComponent<FinalSelectedBus>();
    // Vehicles count from 1, so ten slots hold numbers 1 to 9 and slot 0 stays empty.
    selected.Vehicles.resize(10);
    // Bodies 1 to 3 are children of the one bus and share its Rigidbody; vehicles 4 to 9 stand
    // alone at the root with bodies of their own.
    for (int n = 1; n <= 3; ++n) selected.Vehicles[n] = object("Body " + std::to_string(n), &busBody, false);
    for (int n = 4; n <= 9; ++n) {
      GameObject& vehicle = object("Vehicle " + std::to_string(n), nullptr, false);
      vehicle.addComponent<Rigidbody>(RigidbodySettings{.mass = 9000.0f, .isKinematic = true, .useGravity = false});
      selected.Vehicles[n] = vehicle;
    }
    selected.busParent = busBody;
    selected.vehicleCam = follow;
    selection = &selected;

    GameObject& controller = object("Level");
    GameplayScript& g = controller.addComponent<GameplayScript>();
    level = &g;
    g.istesting = setup.istesting;
    g.chapterindex = setup.testingChapter;
    // Outside testing mode levelNumber keeps the script's own initial value, and the level comes
    // from the store.
    if (setup.istesting) g.levelNumber = setup.testingLevel;
    // Each pass adds one entry to each of six lists, so index c means the same chapter in all of
    // them.
    for (int c = 0; c < setup.chapters; ++c) {
      const std::string chapter = std::to_string(c);
      g.levels.env.push_back(object("Environment " + chapter, nullptr, false));
      GameObject& modes = object("Modes " + chapter);
      GameObject& spawns = object("Spawn points " + chapter);
      for (int i = 1; i <= setup.levels; ++i) {
        // Levels and spawn points are created in step, so child i - 1 of both parents belongs to
        // level i. The level objects start inactive, which makes the one the script turns on stand
        // out.
        object("Level " + std::to_string(i), &modes, false);
        GameObject& spawn = object("Spawn " + std::to_string(i), &spawns);
        spawn.transform().setPosition(spawnPosition(c, i));
        // A heading of its own for each level, 30 degrees for level 3, shows whether rotation is
        // applied along with position.
        spawn.transform().setEulerAngles({0.0f, static_cast<float>(i) * 10.0f, 0.0f});
      }
      g.levels.Modes.push_back(modes);
      g.levels.modesSpawnpoints.push_back(spawns);
      GameObject& revive3 = object("Revive 3 " + chapter);
      revive3.transform().setPosition(revive3Position(c));
      GameObject& revive8 = object("Revive 8 " + chapter);
      revive8.transform().setPosition(revive8Position(c));
      // Only this revive point is turned; the other keeps the default rotation.
      revive8.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
      g.levels.SpownPoint_3rdLevel.push_back(revive3);
      g.levels.SpownPoint_8rdLevel.push_back(revive8);
      GameObject& cams = object("Intro cameras " + chapter);
      object("Intro rig", &cams, false);
      g.levels.Modes_Anim_camears.push_back(cams);
    }
    for (int i = 1; i <= setup.levels; ++i) {
      // These two lists are shared by all chapters and count from 0: level 1 finds its limit and
      // "Objective 1" at index 0.
      g.levels.levelTime.push_back(setup.timeLimit);
      g.levels.levelobj.push_back("Objective " + std::to_string(i));
    }

    // Both fields name the same object as `bus` and the selector's busParent, so a change made
    // through one shows through the others.
    g.vehicles.BUS = busBody;
    g.vehicles.truck = busBody;
    // Holds the camera object, unlike the selector's field of the same name, which holds the
    // follow component on the rig.
    g.vehicles.vehicleCam = vehicleCamera;
    g.vehicles.mobileButtonsHandler = object("Mobile input").addComponent<MobileInput>();

    g.dialogs.ObjectiveDialog = object("Objective dialog", nullptr, false);
    g.dialogs.objectiveText = text("Objective text");
    // The two fields differ only in case and share one Text, so a test can read either.
    g.dialogs.ObjectiveText = g.dialogs.objectiveText;
    g.hud.Canvas = object("Canvas");
    g.dialogs.pauseDialog = object("Pause dialog", nullptr, false);
    g.dialogs.LevelFailDialog = object("Fail dialog", nullptr, false);
    g.dialogs.LevelCompleteDialog = object("Complete dialog", nullptr, false);
    g.dialogs.RateUsDialogue = object("Rate dialog", nullptr, false);
    g.dialogs.RewardedVideoDialogue = object("Time offer", nullptr, false);
    g.dialogs.RewardedVideoDialogue_health = object("Health offer", nullptr, false);
    g.dialogs.RewardedVideoDialogue_cargofall = object("Cargo offer", nullptr, false);
    g.dialogs.NotEnoughCash = object("Not enough cash", nullptr, false);
    g.dialogs.GameOverText = text("Game over text", "Level Failed");
    g.hud.TimeBar = object("Time bar");
    g.hud.TimeText = text("Time text");
    g.hud.healthBar = gauge("Health");
    g.hud.GasFiller = gauge("Fuel");
    g.dialogs.xpText = text("Earned");
    g.dialogs.totalxpText = text("Total");
    g.dialogs.Animation_Coins = object("Coins", nullptr, false);
    g.dialogs.Animation_TotalCash = object("Total cash", nullptr, false);
    g.dialogs.completePackage = object("Complete package", nullptr, false);
    g.dialogs.doubleCashButton = object("Double cash button");
    // The stars start active, unlike the dialogs: one found inactive was switched off by the code
    // under test.
    for (int i = 1; i <= 3; ++i) g.dialogs.earnedStars.push_back(object("Star " + std::to_string(i)));
    for (int i = 1; i <= 2; ++i) {
      g.hud.controls.push_back(object("Controls " + std::to_string(i), nullptr, false));
      g.hud.controlsArr.push_back(object("Layout " + std::to_string(i), nullptr, false));
    }
    g.hud.remainingControls.push_back(object("Gear and camera", nullptr, false));
    GameObject& controlsButton = object("Controls button");
    controlsButton.addComponent<Image>();
    g.hud.ControlsButton = controlsButton;
    g.hud.control1 = sprites[0];
    g.hud.control2 = sprites[1];
    g.hud.GearButton = object("Gear button").addComponent<Image>();
    g.hud.gearF = sprites[2];
    g.hud.gearR = sprites[3];
    GameObject& handbrake = object("Handbrake");
    // The off face is child 0 and visible, the on face is child 1 and hidden, so the brake starts
    // out released.
    object("Off face", &handbrake);
    object("On face", &handbrake, false);
    g.hud.handBrakToogle = handbrake;
    g.hud.PauseButton = object("Pause button");
    object("Mirror").setTag("mirror");  // found by its tag
    g.hud.mirror_bg = object("Mirror frame", nullptr, false);
    g.hud.sliding_menu = object("Sliding menu");
    g.hud.playerdot.push_back(object("Player dot"));
    g.hud.Minimapcam =
        object("Minimap camera")
            .addComponent<Camera>(CameraSettings{.projection = Projection::Orthographic, .orthographicSize = 60.0f});

    g.lighting.DaySkyBox = daySky;
    g.lighting.nightSkyBox = nightSky;
    g.lighting.rainySkyBox = rainSky;
    // Both lights start inactive, so the one found active after startLevel was chosen by the
    // script.
    g.lighting.directionallight_day = object("Sun", nullptr, false);
    g.lighting.directionalLight_night = object("Moon", nullptr, false);
    g.lighting.sceneEnvironment = object("Environment").addComponent<SceneEnvironment>();
    GameObject& rain = object("Rain", nullptr, false);
    g.lighting.rainEffect = rain.addComponent<ParticleSystem>(ParticleSettings::rain());
    g.sounds.GPSound = sound("Ambience");
    // Two separate clips of one second each; the pointer shows whether day or night was picked.
    g.sounds.GPSound1 = std::make_shared<AudioClip>("day", 8000, std::vector<float>(8000, 0.0f));
    g.sounds.GPSound2 = std::make_shared<AudioClip>("night", 8000, std::vector<float>(8000, 0.0f));
    g.sounds.rainsound = sound("Rain sound");
    g.sounds.buttonClickSound = sound("Click");
    g.sounds.LevelCompeleteSound = sound("Complete jingle");
    g.sounds.LevelFailSound = sound("Fail jingle");
    g.sounds.brakesound = sound("Air brake");
    g.sounds.coinssound = sound("Coins");
    g.sounds.warninigSound = sound("Warning");
    g.sounds.checkpointSound = sound("Checkpoint");
    g.sounds.deathsound = sound("Death");
    g.sounds.starSound = sound("Star");

    g.cargo.drums = object("Drums", nullptr, false);
    g.cargo.woodlogs = object("Logs", nullptr, false);
    g.cargo.drums_reward = object("Fresh drums", nullptr, false);
    g.cargo.woodlogs_reward = object("Fresh logs", nullptr, false);
    g.cargo.sidecollider_1truck = object("Side wall 1", nullptr, false);
    g.cargo.sidecollider_2truck = object("Side wall 2", nullptr, false);
    g.cargo.sidecollider_3truck = object("Side wall 3", nullptr, false);

    GameObject& engines = object("Engine sounds");
    AllEngineSounds& all = engines.addComponent<AllEngineSounds>();
    // The sound hangs under the bus and not under "Engine sounds", which only lists it.
    GameObject& engineObject = object("Engine", &busBody);
    engineObject.addComponent<AudioSource>().setClip(clip);
    all.engineSounds.push_back(engineObject);
    engineSound = &engineObject;
    // Comes last so that a test can undo any of the wiring above. The check is needed because
    // calling an empty std::function throws.
    if (rewire) rewire(g);
  }
};

}  // namespace bl::test
