#pragma once
// What the gameplay scene's builder wires into GameplayScript, in groups that a builder or a test fixture fills
// once each. Every group lists the fields it cannot do without (`unwired`): the controller reports them when it is
// created, so a handle forgotten by a builder shows at once instead of a button or a sound quietly doing nothing.
// The field names are the game design's.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class AudioClip;
class AudioSource;
class Camera;
class Image;
class Material;
class MobileInput;
class ParticleSystem;
class SceneEnvironment;
class Sprite;
class Text;

// Names of required fields left unwired are appended to this, as "group.field".
using UnwiredList = std::vector<std::string>;

// Per chapter (indexed by GameConstant::currentChapter) and per level of the chosen chapter.
struct GameplayLevels {
  std::vector<Handle<GameObject>> env;
  // Child i is the object of level i + 1; the child count is the chapter's number of levels.
  std::vector<Handle<GameObject>> Modes;
  std::vector<Handle<GameObject>> modesSpawnpoints;  // child i: the spawn pose of level i + 1
  std::vector<Handle<GameObject>> SpownPoint_3rdLevel;
  std::vector<Handle<GameObject>> SpownPoint_8rdLevel;
  std::vector<Handle<GameObject>> Modes_Anim_camears;  // child 0 = intro rig
  std::vector<float> levelTime;                        // per level, seconds
  std::vector<std::string> levelobj;                   // per level, objective text

  void unwired(UnwiredList& out) const;
};

// The driven vehicle and the vehicle kit.
struct GameplayVehicles {
  Handle<GameObject> BUS;    // the shared bus body of vehicles 1-3
  Handle<GameObject> truck;  // body of vehicles 1-3 for freeze / release; deactivated when the level ends
  // The kit's camera object: a Camera (far clip) and an AudioListener; its grandparent carries the VehicleCamera.
  Handle<GameObject> vehicleCam;
  Handle<MobileInput> mobileButtonsHandler;

  void unwired(UnwiredList& out) const;
};

// The dialogs over the level and what they show.
struct GameplayDialogs {
  Handle<GameObject> ObjectiveDialog;
  Handle<Text> objectiveText;
  Handle<Text> ObjectiveText;  // written by the level-3 intro
  Handle<GameObject> pauseDialog;
  Handle<GameObject> LevelFailDialog;
  Handle<GameObject> LevelCompleteDialog;
  Handle<GameObject> RateUsDialogue;
  Handle<GameObject> RewardedVideoDialogue;
  Handle<GameObject> RewardedVideoDialogue_health;
  Handle<GameObject> RewardedVideoDialogue_cargofall;
  Handle<GameObject> NotEnoughCash;
  Handle<Text> GameOverText;
  Handle<Text> xpText;
  Handle<Text> totalxpText;
  Handle<GameObject> Animation_Coins;      // carries an Animation
  Handle<GameObject> Animation_TotalCash;  // carries an Animation
  Handle<GameObject> completePackage;
  Handle<GameObject> doubleCashButton;  // on the complete dialog; hidden once pressed
  // The complete dialog's three lit stars, first to third, each over its dim slot and carrying a pop Animation:
  // hidden when the dialog opens, then shown one by one up to the stars earned.
  std::vector<Handle<GameObject>> earnedStars;

  void unwired(UnwiredList& out) const;
};

// The HUD and the driving controls.
struct GameplayHud {
  Handle<GameObject> Canvas;
  Handle<GameObject> TimeBar;
  Handle<Text> TimeText;
  Handle<Image> healthBar;                   // filled 0-1
  Handle<Image> GasFiller;                   // filled 0-1, the fuel level
  std::vector<Handle<GameObject>> controls;  // one per control scheme
  std::vector<Handle<GameObject>> remainingControls;
  std::vector<Handle<GameObject>> controlsArr;  // one layout per control scheme (index scheme - 1)
  Handle<GameObject> ControlsButton;            // carries an Image
  std::shared_ptr<const Sprite> control1;
  std::shared_ptr<const Sprite> control2;
  Handle<Image> GearButton;
  std::shared_ptr<const Sprite> gearF;
  std::shared_ptr<const Sprite> gearR;
  Handle<GameObject> handBrakToogle;  // child 0: the "off" face, child 1: the "on" face
  Handle<GameObject> PauseButton;
  Handle<GameObject> mirror;  // optional: unwired, the object tagged "mirror"
  Handle<GameObject> mirror_bg;
  Handle<GameObject> sliding_menu;  // carries an Animator ("IsInAnim", "IsOutAnim")
  std::vector<Handle<GameObject>> playerdot;
  Handle<Camera> Minimapcam;

  void unwired(UnwiredList& out) const;
};

// The day, night and rain presets.
struct GameplayLighting {
  std::shared_ptr<Material> DaySkyBox;
  std::shared_ptr<Material> nightSkyBox;
  std::shared_ptr<Material> rainySkyBox;
  Handle<GameObject> directionallight_day;
  Handle<GameObject> directionalLight_night;
  // Optional: where the sky and ambient go; unwired, the first SceneEnvironment of the scene.
  Handle<SceneEnvironment> sceneEnvironment;
  // Ambient light of day and night: sky, equator and ground colours.
  std::array<glm::vec3, 3> dayAmbient{{{0.62f, 0.68f, 0.78f}, {0.50f, 0.50f, 0.48f}, {0.32f, 0.30f, 0.26f}}};
  std::array<glm::vec3, 3> nightAmbient{{{0.16f, 0.18f, 0.34f}, {0.12f, 0.12f, 0.20f}, {0.06f, 0.06f, 0.09f}}};
  // Raining turns on this fog.
  glm::vec3 rainFogColour{0.55f, 0.58f, 0.62f};
  float rainFogStartMeters = 25.0f;
  float rainFogEndMeters = 220.0f;
  // The 3D rain effect around the main camera, played by Raining.
  Handle<ParticleSystem> rainEffect;

  void unwired(UnwiredList& out) const;
};

struct GameplaySounds {
  Handle<AudioSource> GPSound;  // ambience
  // Optional: the day and night clips come from the clip library, which a scene built without sound lacks.
  std::shared_ptr<const AudioClip> GPSound1;  // day
  std::shared_ptr<const AudioClip> GPSound2;  // night
  Handle<AudioSource> rainsound;
  Handle<AudioSource> buttonClickSound;
  Handle<AudioSource> LevelCompeleteSound;
  Handle<AudioSource> LevelFailSound;
  Handle<AudioSource> brakesound;
  Handle<AudioSource> coinssound;
  Handle<AudioSource> warninigSound;
  Handle<AudioSource> checkpointSound;
  Handle<AudioSource> deathsound;
  Handle<AudioSource> starSound;  // each earned star's pop; gated like the jingles

  void unwired(UnwiredList& out) const;
};

// The loads of the cargo levels and the walls that hold them.
struct GameplayCargo {
  Handle<GameObject> drums;
  Handle<GameObject> woodlogs;
  Handle<GameObject> drums_reward;
  Handle<GameObject> woodlogs_reward;
  Handle<GameObject> sidecollider_1truck;
  Handle<GameObject> sidecollider_2truck;
  Handle<GameObject> sidecollider_3truck;

  void unwired(UnwiredList& out) const;
};

}  // namespace bl
