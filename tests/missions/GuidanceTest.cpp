// The guidance aids: where the arrow points, the meshes a level object shows, the minimap camera's follow, the
// siren's fade with distance, typed hints and the first-plays hint image.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "missions/ArrowHandlerScript.h"
#include "missions/DistanceOfObjects.h"
#include "missions/PlayinLevel1.h"
#include "missions/TextAnimation.h"
#include "missions/enableSelectedTruck.h"
#include "missions/followMiniMap.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {
namespace {

// Builds single components by hand, with no level around them, and checks what they do to a
// transform, a mesh, a volume or a text. The usual order is to make the object inactive, add the
// component, fill its fields, switch it on and then look. The current level and the play count
// reach the components through the store, and the chapter through GameConstant, not through
// fields. Some components find their partner by tag, so the objects of one pass must not linger
// into the next.
class GuidanceTest : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  std::shared_ptr<const AudioClip> click = std::make_shared<AudioClip>("click", 8000, std::vector<float>(800, 0.0f));

  // Only the bare pointer is handed over; the fixture keeps ownership, so the store has to stay
  // alive for as long as components use the service.
  void SetUp() override { engine.services().provide<Store>(store.get()); }
  // A holder per chapter with one inactive child per level, placed along x.
  std::vector<Handle<GameObject>> perLevel(const char* name, float z) {
    std::vector<Handle<GameObject>> chapters;
    for (int c = 0; c < 2; ++c) {
      GameObject& holder = engine.createObject(std::string(name) + " " + std::to_string(c));
      for (int l = 1; l <= 3; ++l) {
        GameObject& object = engine.createObject(name, &holder.transform());
        // Each object of a set gets an x of its own: chapter 0 level 1 stands at 10, chapter 1
        // level 3 at 130. An arrow aimed at the wrong one would thus point elsewhere.
        object.transform().setPosition({static_cast<float>(c * 100 + l * 10), 0.0f, z});
        object.setActive(false);
      }
      chapters.emplace_back(&holder);
    }
    return chapters;
  }
  // Levels count from 1 and children from 0. The level must be at least 1, as 0 would turn into a
  // huge index.
  static GameObject& levelChild(const Handle<GameObject>& holder, int level) {
    return holder->transform().child(static_cast<std::size_t>(level - 1)).gameObject();
  }
  static glm::vec3 forward(const GameObject& object) {
    return object.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  }
};

TEST_F(GuidanceTest, TheArrowPointsAtTheLevelsStopThenItsDestination) {
  struct Case {
    int chapter;
    int level;
  };
  for (const Case c : {Case{0, 1}, Case{1, 3}}) {
    SCOPED_TRACE(testing::Message() << c.chapter << ":" << c.level);
    GameConstant::currentChapter = c.chapter;
    store->setInt(keys::kCurrentLevel, c.level);
    GameObject& arrow = engine.createObject("Arrow");
    // The handler is not given the arrow; it finds it by this tag, which the check on
    // handler.arrow confirms.
    arrow.setTag("arrow");
    arrow.transform().setPosition({0.0f, 5.0f, 0.0f});
    const auto stops = perLevel("Stop", 100.0f);
    const auto destinations = perLevel("Destination", -100.0f);
    GameObject& handlerObject = engine.createObject("Arrow handler");
    handlerObject.setActive(false);
    auto& handler = handlerObject.addComponent<ArrowHandlerScript>();
    handler.Stop = stops;
    handler.Destination = destinations;
    handlerObject.setActive(true);
    runFrames(1);

    GameObject& stop = levelChild(stops[static_cast<std::size_t>(c.chapter)], c.level);
    GameObject& destination = levelChild(destinations[static_cast<std::size_t>(c.chapter)], c.level);
    EXPECT_EQ(handler.arrow.get(), &arrow);
    EXPECT_TRUE(stop.activeSelf());
    EXPECT_TRUE(destination.activeSelf());
    // Only the current level's objects are switched on.
    EXPECT_FALSE(levelChild(stops[static_cast<std::size_t>(1 - c.chapter)], c.level).activeSelf());
    EXPECT_FALSE(levelChild(stops[static_cast<std::size_t>(c.chapter)], c.level == 1 ? 2 : 1).activeSelf());
    EXPECT_EQ(handler.target(), &stop);
    const glm::vec3 toStop = glm::normalize(stop.transform().position() - arrow.transform().position());
    // A cosine above 0.999 allows the arrow to be off by about 2.5 degrees.
    EXPECT_GT(glm::dot(forward(arrow), toStop), 0.999f);

    handler.ChangeTargetTransform();
    runFrames(1);
    EXPECT_EQ(handler.target(), &destination);
    const glm::vec3 toDestination = glm::normalize(destination.transform().position() - arrow.transform().position());
    EXPECT_GT(glm::dot(forward(arrow), toDestination), 0.999f);
    // Up stays world up: the arrow only tilts towards its target, never rolls.
    EXPECT_NEAR((arrow.transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-4f);
    // The next pass makes another arrow with the same tag, so this one has to be gone before the
    // new handler looks for it.
    engine.destroy(arrow);
    engine.destroy(handlerObject);
    runFrames(1);
  }
}

TEST_F(GuidanceTest, ALevelWithoutAnArrowEntryLeavesTheArrowAlone) {
  store->setInt(keys::kCurrentLevel, 7);  // the holders have three levels
  GameObject& arrow = engine.createObject("Arrow");
  arrow.setTag("arrow");
  auto& handler = engine.createObject("Arrow handler").addComponent<ArrowHandlerScript>();
  handler.Stop = perLevel("Stop", 100.0f);
  handler.Destination = perLevel("Destination", -100.0f);
  const glm::quat before = arrow.transform().rotation();
  runFrames(2);
  EXPECT_EQ(handler.target(), nullptr);
  // Asking for the destination has nothing to switch to either: the target stays null and the
  // arrow keeps its rotation.
  handler.ChangeTargetTransform();
  runFrames(1);
  EXPECT_EQ(handler.target(), nullptr);
  EXPECT_EQ(arrow.transform().rotation(), before);
}

TEST_F(GuidanceTest, ALevelObjectLeavesTheMeshesAsItFoundThem) {
  for (const bool shownBefore : {false, true}) {
    SCOPED_TRACE(shownBefore);
    store->setInt(keys::kCurrentLevel, 1);
    engine.createObject("Arrow").setTag("arrow");
    auto& arrowHandler = engine.createObject("Arrow handler").addComponent<ArrowHandlerScript>();
    arrowHandler.Stop = perLevel("Stop", 100.0f);
    arrowHandler.Destination = perLevel("Destination", -100.0f);
    runFrames(1);
    GameObject& meshes = engine.createObject("Truck meshes");
    meshes.setActive(shownBefore);
    GameObject& levelObject = engine.createObject("Level object");
    levelObject.setActive(false);
    auto& truck = levelObject.addComponent<enableSelectedTruck>();
    truck.TruckMeshes = &meshes;
    truck.arrowTarget = &arrowHandler;

    // Switching on records whether the meshes were shown, shows them and moves the arrow on to the
    // destination. Switching off puts back the recorded state, so meshes that were on before stay
    // on.
    levelObject.setActive(true);
    EXPECT_TRUE(meshes.activeSelf());
    EXPECT_EQ(truck.alreadyActive(), shownBefore);
    EXPECT_EQ(arrowHandler.target(), &levelChild(arrowHandler.Destination[0], 1));
    levelObject.setActive(false);
    EXPECT_EQ(meshes.activeSelf(), shownBefore);
    engine.scenes().unloadAll();
    runFrames(1);
  }
}

TEST_F(GuidanceTest, TheMinimapCameraFollowsThePlayerNotItself) {
  GameObject& camera = engine.createObject("Minimap camera");
  camera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  const glm::quat rotation = camera.transform().rotation();
  camera.setActive(false);
  camera.addComponent<followMiniMap>();
  GameObject& player = engine.createObject("Player");
  player.setTag("mapfollow");
  player.transform().setPosition({40.0f, 2.0f, -15.0f});
  camera.setActive(true);
  runFrames(1);
  EXPECT_EQ(camera.getComponent<followMiniMap>()->player.get(), &player);
  // x and z are the player's own and 350 is added to its height: 2 gives 352, and later 0 gives
  // 350.
  EXPECT_EQ(camera.transform().position(), glm::vec3(40.0f, 352.0f, -15.0f));
  player.transform().setPosition({-60.0f, 0.0f, 80.0f});
  runFrames(1);
  EXPECT_EQ(camera.transform().position(), glm::vec3(-60.0f, 350.0f, 80.0f));
  EXPECT_EQ(camera.transform().rotation(), rotation);
}

TEST_F(GuidanceTest, TheSirenFadesInAsThePoliceCarCloses) {
  GameObject& police = engine.createObject("Police car");
  GameObject& player = engine.createObject("Player");
  // The fade is given two targets but no sound, so it works on the source of its own object.
  auto& siren = police.addComponent<AudioSource>();
  auto& fade = police.addComponent<DistanceOfObjects>();
  fade.target1 = &police;
  fade.target2 = &player;
  struct Case {
    float distance;
    float volume;
  };
  // The volume is 1 - distance / 150, held at 0 from 150 on: 75 gives 0.5, and 400 gives 0 rather
  // than a negative value.
  for (const Case c :
       {Case{400.0f, 0.0f}, Case{150.0f, 0.0f}, Case{149.0f, 1.0f / 150.0f}, Case{75.0f, 0.5f}, Case{0.0f, 1.0f}}) {
    SCOPED_TRACE(c.distance);
    player.transform().setPosition({0.0f, 0.0f, c.distance});
    runFrames(1);
    EXPECT_NEAR(siren.volume(), c.volume, 1e-5f);
  }
}

TEST_F(GuidanceTest, TypingAppendsToTheTextWithAClickPerLetter) {
  struct Case {
    const char* already;
    const char* typed;
  };
  for (const Case c : {Case{"Hint: ", "Go"}, Case{"Stay", ""}}) {
    SCOPED_TRACE(c.typed);
    Text& text = engine.createObject("Hint").addComponent<Text>();
    text.setText(c.already);
    GameObject& typist = engine.createObject("Typist");
    typist.setActive(false);
    auto& source = typist.addComponent<AudioSource>();
    source.setClip(click);
    auto& typing = typist.addComponent<TextAnimation>();
    typing.arr = c.typed;
    typing.MyText = &text;
    typist.setActive(true);
    EXPECT_FLOAT_EQ(source.volume(), TextAnimation::kClickVolume);
    const std::string already = c.already;
    const std::string typed = c.typed;
    // The first letter at once, then one every 0.1 s.
    EXPECT_EQ(text.text(), already + typed.substr(0, 1));
    // Typing nothing must also click nothing. substr on an empty string gives an empty string
    // here, so the text check above holds for both cases.
    EXPECT_EQ(source.isPlaying(), !typed.empty());
    // Starts at the second letter, as the first appears on activation: with Go the loop runs once,
    // and with an empty text not at all.
    for (std::size_t letters = 2; letters <= typed.size(); ++letters) {
      runFor(TextAnimation::kLetterSeconds);
      EXPECT_EQ(text.text(), already + typed.substr(0, letters));
      EXPECT_TRUE(source.isPlaying());
    }
    runFor(1.0);
    EXPECT_EQ(text.text(), already + typed);
    engine.scenes().unloadAll();
    runFrames(1);
  }
}

TEST_F(GuidanceTest, TheHintImageShowsOnTheFirstThreePlaysForThreeSeconds) {
  struct Case {
    int storedBefore;  // -1: a fresh install
    bool shown;
    int storedAfter;
  };
  // The image shows while the stored count is below 3, and each showing adds one: 2 shows and
  // becomes 3, while 3 and 9 neither show nor change.
  for (const Case c : {Case{-1, true, 1}, Case{1, true, 2}, Case{2, true, 3}, Case{3, false, 3}, Case{9, false, 9}}) {
    SCOPED_TRACE(c.storedBefore);
    store = Store::inMemory();
    // The old store is gone once the new one is assigned, so the service must be pointed at the
    // new one before anything reads it.
    engine.services().provide<Store>(store.get());
    // A fresh install is a missing key, not a stored number, so nothing is written for -1 and the
    // default applies.
    if (c.storedBefore >= 0) store->setInt(keys::kOnceAnim, c.storedBefore);
    GameObject& image = engine.createObject("Hint image");
    image.setActive(false);
    GameObject& hint = engine.createObject("Hint");
    hint.setActive(false);
    hint.addComponent<PlayinLevel1>().image = &image;
    hint.setActive(true);
    runFrames(1);
    EXPECT_EQ(image.activeSelf(), c.shown);
    EXPECT_EQ(store->getInt(keys::kOnceAnim, keys::kOnceAnimDefault), c.storedAfter);
    runFor(PlayinLevel1::kShowSeconds - 0.2);
    EXPECT_EQ(image.activeSelf(), c.shown);
    // From 0.2 s before the end to 0.1 s after it, not counting the single frame already run.
    runFor(0.3);
    EXPECT_FALSE(image.activeSelf());
    engine.scenes().unloadAll();
    runFrames(1);
  }
}

}  // namespace
}  // namespace bl::test
