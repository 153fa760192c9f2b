// The guidance aids of the gameplay scene. Sections: the arrow / stop and destination objects / the minimap's
// follow / hints.

#include "content/gameplay/MissionBuilders.h"

#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "content/levels/MissionData.h"
#include "level/GameplayScript.h"
#include "missions/ArrowHandlerScript.h"
#include "missions/ArrowMount.h"
#include "missions/PlayinLevel1.h"
#include "missions/ShowWhileActive.h"
#include "missions/TextAnimation.h"
#include "missions/followMiniMap.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bl::content {

std::shared_ptr<const AudioClip> MissionContext::clip(std::string_view name) const {
  return clips != nullptr ? clips->clip(name) : nullptr;
}

// `chapter` counts from 0 and indexes the Modes list, while `level` counts from 1: level 3 is
// child 2 of the chapter's object, so the children must stand in level order. Null comes back for
// a chapter or level out of range and for an empty slot, so callers have to test the result.
Transform* MissionContext::missionsOf(std::size_t chapter, int level) const {
  if (chapter >= gameplay.levels.Modes.size()) return nullptr;
  const GameObject* modes = gameplay.levels.Modes[chapter].get();
  // Level 0 is what makes the first test necessary: it would pass the comparison with the child
  // count and then ask for child -1, which as an unsigned index is enormous.
  if (modes == nullptr || level < 1 || static_cast<std::size_t>(level) > modes->transform().childCount())
    return nullptr;
  return modes->transform().child(static_cast<std::size_t>(level - 1)).find("Missions");
}

namespace {

// ---- the arrow

// A fat chevron pointing along +z, in the signal yellow of the bays' outlines, over a dark rim so that it reads
// against sky and asphalt alike.
void buildArrow(MissionContext& c) {
  const WorldShapes& s = c.palette.shapes;
  const MaterialPtr face = Material::emissive(rgb(1.0f, 0.80f, 0.10f), {0.55f, 0.40f, 0.02f}, "arrow");
  const MaterialPtr rim = Material::lit(rgb(0.16f, 0.12f, 0.04f), "arrow rim");
  MeshBuilder faceMesh;
  MeshBuilder rimMesh;
  // The matrices apply from right to left: the slab is scaled along its own axes, then turned,
  // then moved. Scaling after the turn would shear the halves that stand at 45 degrees.
  const auto piece = [](MeshBuilder& b, const Mesh& mesh, glm::vec3 at, float yawDegrees, glm::vec3 size) {
    b.add(mesh, glm::translate(glm::mat4(1.0f), at) *
                    glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), {0.0f, 1.0f, 0.0f}) *
                    glm::scale(glm::mat4(1.0f), size));
  };
  // The shaft and the two halves of the head, each a slab; the rim is the same a little larger and lower.
  for (const auto& [builder, grow, drop] : {std::tuple{&faceMesh, 0.0f, 0.0f}, std::tuple{&rimMesh, 0.14f, -0.06f}}) {
    // `grow` adds to the width and length but not to the height of 0.4, so the rim shows 0.07 on
    // each side. The drop of 0.06 keeps the two top faces out of one plane, where they would
    // flicker.
    piece(*builder, *s.box, {0.0f, drop, -0.7f}, 0.0f, {0.7f + grow, 0.4f, 1.9f + grow});
    // Yaw 45 points the slab's length towards +x and +z. With a box of side 1, half of 1.75 is
    // about 0.62 on both axes, so the face's half ends near x 0.07, z 1.32; its mirror image ends
    // at x -0.07 and the two overlap at the tip.
    piece(*builder, *s.box, {-0.55f, drop, 0.7f}, 45.0f, {0.6f + grow, 0.4f, 1.75f + grow});
    piece(*builder, *s.box, {0.55f, drop, 0.7f}, -45.0f, {0.6f + grow, 0.4f, 1.75f + grow});
  }
  GameObject& arrow = c.scene.createObject("Guidance Arrow");
  arrow.setTag("arrow");
  arrow.addComponent<ArrowMount>();
  GameObject& look = c.scene.createObject("Look", &arrow.transform());
  look.addComponent<MeshRenderer>(
      MeshRendererSettings{.mesh = faceMesh.build(), .materials = {face}, .castShadows = false});
  GameObject& edge = c.scene.createObject("Rim", &arrow.transform());
  edge.addComponent<MeshRenderer>(
      MeshRendererSettings{.mesh = rimMesh.build(), .materials = {rim}, .castShadows = false});
  c.arrow = &arrow;
}

// ---- stop and destination objects

// One holder per chapter with a child per level, inactive until the arrow switches the played level's on.
void buildTargets(MissionContext& c, const std::vector<ChapterData>& chapters, ArrowHandlerScript& handler) {
  GameObject& root = c.scene.createObject("Arrow Targets");
  for (const ChapterData& chapter : chapters) {
    const std::string suffix = " " + std::to_string(chapter.chapter);
    GameObject& stops = c.scene.createObject("Stops" + suffix, &root.transform());
    GameObject& destinations = c.scene.createObject("Destinations" + suffix, &root.transform());
    for (const LevelData& level : chapter.levels) {
      const auto* entry = findMission<GuidanceArrowMission>(level);
      // A level without a guidance entry uses its own destination, and the stop falls back to that
      // same point: for a destination of (10, 0, 5) both targets stand at (10, 3, 5).
      const glm::vec3 destination = entry != nullptr ? entry->destination : level.destination.pose.position;
      const glm::vec3 stop = entry != nullptr ? entry->stop : destination;
      const std::string name = " " + std::to_string(level.number);
      for (const auto& [holder, at, label] :
           {std::tuple{&stops, stop, "Stop"}, std::tuple{&destinations, destination, "Destination"}}) {
        GameObject& target = c.scene.createObject(label + name, &holder->transform());
        // Aimed at about the arrow's own height, so that it stays level until the goal is close.
        target.transform().setPosition(at + glm::vec3(0.0f, 3.0f, 0.0f));
        target.setActive(false);
      }
    }
    // Both lists grow by one per chapter in the same pass, so an index means the same chapter in
    // Stop and in Destination. It is the position in `chapters`, not the number in the object
    // names.
    handler.Stop.emplace_back(&stops);
    handler.Destination.emplace_back(&destinations);
  }
}

// ---- the minimap's follow

void followThePlayer(MissionContext& c, GameObject& minimapCamera, const std::vector<GameObject*>& vehicleRoots) {
  // Each vehicle carries the mark; only the driven one is active, so the camera finds that one.
  for (GameObject* root : vehicleRoots) c.scene.createObject("Map Follow", &root->transform()).setTag("mapfollow");
  minimapCamera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  minimapCamera.addComponent<followMiniMap>();
}

// ---- hints

void buildTypedHint(MissionContext& c, Transform& missions, const TypedHintMission& hint) {
  if (c.canvas == nullptr) return;
  Image& panel =
      c.kit.panel(*c.canvas, "Typed Hint", Anchor::top(), {0.0f, -206.0f}, {640.0f, 56.0f}, colours::kHudBack, 16);
  panel.setRaycastTarget(false);
  Text& text = c.kit.label(panel.transform(), "Text", Anchor::centre(), {0.0f, 0.0f}, {610.0f, 50.0f}, "", 24,
                           TextAnchor::MiddleCenter, true, colours::kYellow);
  auto& click = panel.gameObject().addComponent<AudioSource>();
  click.setClip(c.clip(ClipLibrary::kIndicatorTick));
  auto& typing = panel.gameObject().addComponent<TextAnimation>();
  typing.arr = hint.text;
  typing.MyText = &text;
  panel.gameObject().setActive(false);
  // The panel lies under the canvas, outside the level's objects, so this object under `missions`
  // ties it to the level by holding a pointer to it.
  GameObject& shows = c.scene.createObject("Typed Hint", &missions);
  shows.addComponent<ShowWhileActive>().shown = &panel.gameObject();
}

// Split like the typed hint into a card on the canvas and a linking object in the level, but with
// its text complete from the start. PlayinLevel1 is attached for a level with such an entry
// whatever the level's number.
void buildHintImage(MissionContext& c, Transform& missions, const HintImageMission& hint) {
  if (c.canvas == nullptr) return;
  Image& card = c.kit.panel(*c.canvas, "Hint Image", Anchor::right(), {-40.0f, 60.0f}, {300.0f, 150.0f},
                            {0.10f, 0.42f, 0.78f, 0.95f}, 20);
  card.setRaycastTarget(false);
  c.kit.icon(card.transform(), "Arrow", Anchor::top(), {0.0f, -12.0f}, 54.0f, Icon::ArrowRight);
  c.kit.label(card.transform(), "Text", Anchor::bottom(), {0.0f, 12.0f}, {270.0f, 80.0f}, hint.text, 21,
              TextAnchor::MiddleCenter, true);
  card.gameObject().setActive(false);
  GameObject& hintObject = c.scene.createObject("Hint Image", &missions);
  hintObject.addComponent<PlayinLevel1>().image = &card.gameObject();
}

}  // namespace

// The handler has to exist before buildTargets, which fills its lists. On return the context holds
// both the arrow and the handler.
void buildGuidance(MissionContext& c, const std::vector<ChapterData>& chapters, GameObject& minimapCamera,
                   const std::vector<GameObject*>& vehicleRoots) {
  buildArrow(c);
  GameObject& handlerObject = c.scene.createObject("Arrow Handler");
  auto& handler = handlerObject.addComponent<ArrowHandlerScript>();
  buildTargets(c, chapters, handler);
  c.arrowHandler = &handler;
  followThePlayer(c, minimapCamera, vehicleRoots);
  // `i` is used as the index into gameplay.levels.Modes, so `chapters` must be in the same order
  // as that list; otherwise hints would land in another chapter's level.
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    for (const LevelData& level : chapters[i].levels) {
      Transform* missions = c.missionsOf(i, level.number);
      if (missions == nullptr) continue;
      if (const auto* hint = findMission<TypedHintMission>(level)) buildTypedHint(c, *missions, *hint);
      if (const auto* hint = findMission<HintImageMission>(level)) buildHintImage(c, *missions, *hint);
    }
  }
}

}  // namespace bl::content
