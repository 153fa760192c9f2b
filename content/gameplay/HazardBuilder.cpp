/*
 * Builds the road hazards that a level's data lists (landslides, falling stones, water,
 * pedestrians) and the effects they share. buildHazardTemplates has to run first: it makes the
 * inactive explosion and splash objects, and buildHazards hands pointers to them on to the rocks
 * and the water, so the templates must live as long as the hazards. buildHazards then walks the
 * level's entries and hangs the matching objects below the level's missions transform. The code
 * here only places objects and connects them; what happens when a vehicle arrives is left to the
 * mission components it attaches.
 */
#include "content/gameplay/HazardBuilder.h"

#include <cmath>
#include <string>
#include <variant>

#include <glm/gtc/quaternion.hpp>

#include "level/GameplayScript.h"
#include "missions/CharacterAnimScript.h"
#include "missions/CollisiionDetection.h"
#include "missions/CrossingWalker.h"
#include "missions/LandSliding.h"
#include "missions/LandSlindingTriger.h"
#include "missions/RemoveWarning.h"
#include "missions/StoneHit.h"
#include "missions/collideWithHumen.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace bl::content {

namespace {

// Only vehicles set hazards off.
constexpr CollisionFilter kVehicleTrigger{.group = collision_groups::kDefault, .mask = collision_groups::kVehicle};
constexpr float kTriggerWidthMetres = 18.0f;  // across a road and its verges
// At 9.81 m/s2 a fall of 17 m takes sqrt(2 * 17 / 9.81) = 1.86 s. The highest rocks of a pile
// start 2.4 m further up and need 1.99 s.
constexpr float kRockHeightMetres = 17.0f;    // about two seconds of fall: a vehicle that keeps going is through

// Level data gives flat points as (x, z), so the second component becomes world z: ground({3, 7},
// 2) is (3, 2, 7).
glm::vec3 ground(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }
// Yaw 0 faces +z and yaw 90 faces +x.
glm::vec3 forwardOf(float yawDegrees) {
  const float yaw = glm::radians(yawDegrees);
  return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

// Adds a renderer and no collider, so parts made here are scenery that bodies pass through.
// Position, angles and size are relative to `parent`.
void look(Scene& scene, Transform& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
          glm::vec3 at, glm::vec3 size, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
  GameObject& part = scene.createObject(name, &parent);
  part.transform().setLocalPosition(at);
  part.transform().setLocalEulerAngles(eulerDegrees);
  part.transform().setLocalScale(size);
  part.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = mesh, .materials = {material}});
}

// The box is raised by half its height so that it stands on the ground: a height of 6 covers y 0
// to 6. `at` is a world position, whatever the parent's own place.
GameObject& trigger(Scene& scene, Transform& parent, const char* name, glm::vec2 at, float yawDegrees, glm::vec3 size) {
  GameObject& t = scene.createObject(name, &parent);
  t.transform().setPosition(ground(at));
  t.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
  t.addComponent<BoxCollider>(BoxColliderSettings{
      .size = size, .center = {0.0f, size.y * 0.5f, 0.0f}, .isTrigger = true, .filter = kVehicleTrigger});
  return t;
}

// A rough boulder: a squashed sphere with a rigid body, its own StoneHit and a seed-free, index-driven shape.
GameObject& boulder(Scene& scene, Transform& parent, int index, glm::vec3 at, float radius, bool kinematic,
                    const HazardTemplates& templates, const WorldPalette& palette) {
  GameObject& rock = scene.createObject("Rock " + std::to_string(index + 1), &parent);
  rock.transform().setPosition(at);
  // The turn follows from the index alone, so a rebuilt level looks the same: index 2 gets 34
  // degrees about x and 82 about y.
  rock.transform().setEulerAngles({17.0f * static_cast<float>(index), 41.0f * static_cast<float>(index), 0.0f});
  rock.addComponent<SphereCollider>(SphereColliderSettings{
      .radius = radius,
      .filter = {.group = collision_groups::kDebris, .mask = collision_groups::kAll & ~collision_groups::kCameraOnly}});
  // Mass grows linearly with the radius, from 320 at 0.8 to 440 at 1.1. A kinematic rock ignores
  // gravity and hangs where it was placed until that setting changes.
  rock.addComponent<Rigidbody>(RigidbodySettings{.mass = 400.0f * radius, .isKinematic = kinematic});
  rock.addComponent<StoneHit>().explosion = templates.explosion;
  // Only the look is squashed; the collider stays a sphere. Index 1 with radius 0.95 has a squash
  // of 0.85 and looks 1.62 high, while its collider is 1.9 across.
  const float squash = 0.75f + 0.1f * static_cast<float>(index % 3);
  look(scene, rock.transform(), "Look", palette.shapes.sphere, index % 2 == 0 ? palette.rock : palette.gravel,
       glm::vec3(0.0f), glm::vec3(radius * 2.1f, radius * 2.0f * squash, radius * 1.9f));
  return rock;
}

// Boulders high over `centre` (a point of the driving lane), spread along the lane (facing yaw) and across it.
void boulderPile(Scene& scene, Transform& parent, glm::vec2 centre, float yawDegrees, int count, bool kinematic,
                 const HazardTemplates& templates, const WorldPalette& palette) {
  const glm::vec3 along = forwardOf(yawDegrees);
  // `along` turned a quarter about y: for yaw 0 the lane runs along +z and `across` is +x.
  const glm::vec3 across(along.z, 0.0f, -along.x);
  for (int i = 0; i < count; ++i) {
    const float a = static_cast<float>(i % 4) - 1.5f;
    // The integer division is intended: it sorts the rocks into rows of four, with b at -0.5 for
    // the first row and 0.5 for the second.
    const float b = static_cast<float>(i / 4) - 0.5f;
    // Rock 5, for example, has a = -0.5 and b = 0.5: it hangs at 17 + 2.4 = 19.4 m, 0.9 m back
    // along the lane and 1.2 + 0.6 = 1.8 m across. The uneven heights make the rocks land one
    // after another instead of as a sheet.
    const glm::vec3 at = ground(centre, kRockHeightMetres + static_cast<float>(i % 3) * 1.2f) + along * (a * 1.8f) +
                         across * (b * 2.4f + 0.6f * static_cast<float>(i % 2));
    boulder(scene, parent, i, at, 0.8f + 0.15f * static_cast<float>(i % 3), kinematic, templates, palette);
  }
}

// A roadside slide: a steep slope of rock and dirt beside the road that the rocks seem to come from.
void slope(Scene& scene, Transform& parent, glm::vec2 centre, float yawDegrees, const WorldPalette& palette) {
  GameObject& s = scene.createObject("Slope", &parent);
  s.transform().setPosition(ground(centre));
  s.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
  const WorldShapes& shapes = palette.shapes;
  // `centre` is on the right-hand lane: the cliff stands beyond the far kerb, its ledge reaches over the lane.
  look(scene, s.transform(), "Cliff", shapes.box, palette.rock, {-17.0f, 9.0f, 0.0f}, {8.0f, 18.0f, 22.0f});
  look(scene, s.transform(), "Scree", shapes.box, palette.dirt, {-13.5f, 1.0f, 0.0f}, {1.5f, 2.0f, 20.0f});
  // The ledge reaches from x -16 to 2 and its top is at 15.9, just under the lowest rocks, whose
  // undersides are at 16.2. It has no collider, so the rocks drop through it; giving it one would
  // catch them.
  look(scene, s.transform(), "Ledge", shapes.box, palette.gravel, {-7.0f, 15.4f, 0.0f}, {18.0f, 1.0f, 12.0f});
}

GameObject& warningSign(Scene& scene, Transform& parent, glm::vec2 at, float yawDegrees, const WorldPalette& palette) {
  GameObject& sign = scene.createObject("Landslide Warning", &parent);
  sign.transform().setPosition(ground(at));
  // Faces the traffic that comes towards it.
  sign.transform().setEulerAngles({0.0f, yawDegrees + 180.0f, 0.0f});
  const WorldShapes& s = palette.shapes;
  look(scene, sign.transform(), "Post", s.cylinder, palette.metal, {0.0f, 1.4f, 0.0f}, {0.14f, 2.8f, 0.14f});
  // The parts are layered in depth so that no front faces coincide: the border ends at z 0.03, the
  // panel at 0.09 and the mark and dot at 0.12.
  look(scene, sign.transform(), "Panel", s.box, palette.stripeYellow, {0.0f, 3.4f, 0.05f}, {1.8f, 1.4f, 0.08f});
  look(scene, sign.transform(), "Border", s.box, palette.darkMetal, {0.0f, 3.4f, 0.0f}, {1.95f, 1.55f, 0.06f});
  look(scene, sign.transform(), "Mark", s.box, palette.darkMetal, {0.0f, 3.55f, 0.1f}, {0.18f, 0.7f, 0.04f});
  look(scene, sign.transform(), "Dot", s.box, palette.darkMetal, {0.0f, 2.95f, 0.1f}, {0.18f, 0.18f, 0.04f});
  sign.setActive(false);
  return sign;
}

void buildLandslide(Scene& scene, Transform& parent, const LandslideMission& m, const HazardTemplates& templates,
                    const WorldPalette& palette) {
  GameObject& root = scene.createObject("Landslide", &parent);
  GameObject& sign = warningSign(scene, root.transform(), m.warning, m.yawDegrees, palette);
  GameObject& rocks = scene.createObject("Rocks", &root.transform());
  // These rocks are active and kinematic from the start, so they can be seen hanging above the
  // lane before the slide. The trigger's LandSliding gets their parent and the sign.
  boulderPile(scene, rocks.transform(), m.rocks, m.yawDegrees, 8, true, templates, palette);
  slope(scene, root.transform(), m.rocks, m.yawDegrees, palette);
  auto& slide =
      trigger(scene, root.transform(), "Landslide Trigger", m.trigger, m.yawDegrees, {kTriggerWidthMetres, 6.0f, 3.0f})
          .addComponent<LandSliding>();
  slide.RockParnet = rocks;
  slide.Warning = sign;
  // The second trigger, at `clear`, refers to the same sign as LandSliding does, so both
  // components act on one object.
  trigger(scene, root.transform(), "Warning Removal", m.clear, m.yawDegrees, {kTriggerWidthMetres, 6.0f, 3.0f})
      .addComponent<RemoveWarning>()
      .warning = sign;
}

void buildStoneFall(Scene& scene, Transform& parent, const StoneFallMission& m, const HazardTemplates& templates,
                    const WorldPalette& palette) {
  GameObject& root = scene.createObject("Stone Fall", &parent);
  GameObject& stones = scene.createObject("Stones", &root.transform());
  // Unlike the landslide's, these rocks are not kinematic and would fall as soon as physics ran.
  // Their inactive parent holds them back, and the trigger gets the pointer to it.
  boulderPile(scene, stones.transform(), m.stones, m.yawDegrees, 6, false, templates, palette);
  stones.setActive(false);
  slope(scene, root.transform(), m.stones, m.yawDegrees, palette);
  trigger(scene, root.transform(), "Stone Fall Trigger", m.trigger, m.yawDegrees, {kTriggerWidthMetres, 5.0f, 3.0f})
      .addComponent<LandSlindingTriger>()
      .stones = stones;
}

void buildWater(Scene& scene, Transform& parent, const WaterMission& m, const HazardTemplates& templates) {
  // The second component of `size` is the length along the yaw direction: a size of (20, 8) gives
  // a box 20 wide, 4 high and 8 long. No visible surface is made here, only the trigger volume.
  GameObject& water = trigger(scene, parent, "Water", m.position, m.yawDegrees, {m.size.x, 4.0f, m.size.y});
  water.addComponent<CollisiionDetection>().WaterSplash = templates.splash;
}

// A person from boxes, a sphere and cylinders; "Figure" is what the fall turns over.
void buildPedestrian(Scene& scene, Transform& parent, const PedestrianMission& m, int index, GameplayScript& gameplay,
                     const WorldPalette& palette) {
  GameObject& man = scene.createObject("Pedestrian " + std::to_string(index + 1), &parent);
  man.transform().setPosition(ground(m.from));
  man.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {0.8f, 1.8f, 0.8f},
                          .center = {0.0f, 0.9f, 0.0f},
                          .isTrigger = true,
                          .filter = {.group = collision_groups::kPeople, .mask = collision_groups::kVehicle}});
  auto& walker = man.addComponent<CrossingWalker>();
  walker.from = ground(m.from);
  walker.to = ground(m.to);
  // The waits cycle through 2.0, 2.7 and 3.4 seconds, so neighbouring pedestrians do not step off
  // together.
  walker.kerbWaitSeconds = 2.0f + 0.7f * static_cast<float>(index % 3);
  // The figure is a child of its own so that the fall can turn it without turning the collider and
  // the walker on the parent.
  GameObject& figure = scene.createObject("Figure", &man.transform());
  const WorldShapes& s = palette.shapes;
  static const glm::vec4 kShirts[] = {{0.85f, 0.25f, 0.22f, 1.0f},
                                      {0.22f, 0.50f, 0.85f, 1.0f},
                                      {0.95f, 0.70f, 0.15f, 1.0f},
                                      {0.35f, 0.70f, 0.40f, 1.0f}};
  const MaterialPtr shirt = Material::lit(kShirts[index % 4], "shirt");
  const MaterialPtr skin = Material::lit({0.93f, 0.76f, 0.62f, 1.0f}, "skin");
  look(scene, figure.transform(), "Leg Left", s.box, palette.darkMetal, {-0.12f, 0.42f, 0.0f}, {0.18f, 0.84f, 0.2f});
  look(scene, figure.transform(), "Leg Right", s.box, palette.darkMetal, {0.12f, 0.42f, 0.0f}, {0.18f, 0.84f, 0.2f});
  look(scene, figure.transform(), "Body", s.box, shirt, {0.0f, 1.15f, 0.0f}, {0.5f, 0.65f, 0.28f});
  look(scene, figure.transform(), "Arm Left", s.box, shirt, {-0.32f, 1.12f, 0.0f}, {0.12f, 0.6f, 0.14f});
  look(scene, figure.transform(), "Arm Right", s.box, shirt, {0.32f, 1.12f, 0.0f}, {0.12f, 0.6f, 0.14f});
  look(scene, figure.transform(), "Head", s.sphere, skin, {0.0f, 1.65f, 0.0f}, glm::vec3(0.3f));
  // The two kinds carry different components: a pedestrian that is not animated reports to the
  // gameplay script through collideWithHumen, and the return keeps the fall's clip and
  // CharacterAnimScript off it.
  if (!m.animated) {
    man.addComponent<collideWithHumen>().GPScript = &gameplay;
    return;
  }
  // The fall: the figure tips over backwards and lies on the road.
  AnimationClip death(CharacterAnimScript::kDeathClip, 0.6f);
  // "Figure" must match the child's name, since the clip finds its target by it. Turning by -88
  // degrees about x swings the head from y 1.65 to about z -1.65, behind the figure.
  death.rotation("Figure", {{0.0f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)},
                            {0.6f, glm::angleAxis(glm::radians(-88.0f), glm::vec3(1.0f, 0.0f, 0.0f))}});
  // Lying down, the body reaches half its depth of 0.28, so 0.14, below the pivot. The lift of
  // 0.15 keeps it from sinking into the road.
  death.position("Figure", {{0.0f, glm::vec3(0.0f)}, {0.6f, glm::vec3(0.0f, 0.15f, 0.0f)}});
  man.addComponent<Animation>().addClip(std::move(death));
  man.addComponent<CharacterAnimScript>();
}

}  // namespace

HazardTemplates buildHazardTemplates(Scene& scene, Transform& parent, std::shared_ptr<const AudioClip> explosionClip,
                                     std::shared_ptr<const AudioClip> bumpClip) {
  HazardTemplates templates;
  GameObject& root = scene.createObject("Hazard Templates", &parent);
  GameObject& explosion = scene.createObject("Explosion", &root.transform());
  ParticleSettings fire = ParticleSettings::explosion();
  fire.burst = 150;
  fire.shapeSize = {2.0f, 0.0f, 0.0f};
  fire.offset = {0.0f, 1.5f, 0.0f};
  fire.startSize = 1.2f;
  fire.endSize = 3.5f;
  explosion.addComponent<ParticleSystem>(fire);
  GameObject& smoke = scene.createObject("Smoke", &explosion.transform());
  ParticleSettings dark = ParticleSettings::explosion();
  dark.maxParticles = 96;
  // Smoke comes as a stream instead of a burst: 40 per second over 2 seconds is 80 particles,
  // which fits the cap of 96. Raising the rate or the duration means raising the cap too.
  dark.burst = 0;
  dark.emissionRate = 40.0f;
  dark.durationSeconds = 2.0f;
  dark.lifetimeSeconds = {1.5f, 2.5f};
  dark.speed = {1.5f, 3.0f};
  dark.spreadDegrees = 30.0f;
  // An upward pull, so the smoke keeps rising.
  dark.gravity = {0.0f, 0.5f, 0.0f};
  dark.offset = {0.0f, 2.5f, 0.0f};
  dark.shapeSize = {1.5f, 0.0f, 0.0f};
  dark.startSize = 1.0f;
  dark.endSize = 4.0f;
  dark.startColour = {0.20f, 0.18f, 0.17f, 0.8f};
  dark.endColour = {0.35f, 0.34f, 0.33f, 0.0f};
  dark.seed = 2;
  smoke.addComponent<ParticleSystem>(dark);
  // Switching off the explosion covers the smoke as well, because the smoke is its child.
  explosion.setActive(false);
  templates.explosion = &explosion;

  GameObject& splash = scene.createObject("Water Splash", &root.transform());
  ParticleSettings spray = ParticleSettings::waterSplash();
  spray.burst = 120;
  spray.maxParticles = 128;
  spray.shapeSize = {2.5f, 0.0f, 0.0f};
  spray.speed = {4.0f, 9.0f};
  spray.startSize = 0.45f;
  spray.endSize = 0.25f;
  spray.seed = 3;
  splash.addComponent<ParticleSystem>(spray);
  splash.setActive(false);
  templates.splash = &splash;

  // Found by name by the stones and the vehicles' knocks.
  GameObject& boom = scene.createObject("ExplosionSound", &root.transform());
  boom.addComponent<AudioSource>().setClip(std::move(explosionClip));
  GameObject& knock = scene.createObject("Colliding", &root.transform());
  knock.addComponent<AudioSource>().setClip(std::move(bumpClip));
  return templates;
}

void buildHazards(Scene& scene, Transform& missions, const LevelData& level, const HazardTemplates& templates,
                  GameplayScript& gameplay, const WorldPalette& palette) {
  // Counts pedestrians alone, so their names, shirts and waits do not depend on other hazards: in
  // the order landslide, pedestrian, water, pedestrian they get index 0 and 1.
  int pedestrians = 0;
  // An entry holds one kind at a time, so at most one of the tests matches. Kinds not tested for
  // are passed over without an error.
  for (const MissionEntry& entry : level.missionEntries) {
    if (const auto* m = std::get_if<LandslideMission>(&entry)) buildLandslide(scene, missions, *m, templates, palette);
    if (const auto* m = std::get_if<StoneFallMission>(&entry)) buildStoneFall(scene, missions, *m, templates, palette);
    if (const auto* m = std::get_if<WaterMission>(&entry)) buildWater(scene, missions, *m, templates);
    if (const auto* m = std::get_if<PedestrianMission>(&entry)) {
      buildPedestrian(scene, missions, *m, pedestrians++, gameplay, palette);
    }
  }
}

}  // namespace bl::content
