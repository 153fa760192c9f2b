// The cameras that follow the driven vehicle: the minimap's high above it looking down, north up; the mirror's on
// the back of its roof looking backwards, measured again when another vehicle is driven; and a camera's viewport
// kept on its HUD frame.

#include <gtest/gtest.h>

#include <memory>

#include "missions/followMiniMap.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/GameConstant.h"
#include "tests/support/PhysicsFixture.h"
#include "vehicle/FinalSelectedBus.h"
#include "world/RearView.h"
#include "world/ScreenViewport.h"

namespace bl::test {
namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class FollowCamerasTest : public PhysicsFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  FinalSelectedBus* selection = nullptr;
  GameObject* bus = nullptr;
  GameObject* coach = nullptr;

  // A vehicle root with its body box below it, as the prefabs build them.
  GameObject& vehicle(const char* name, glm::vec3 size, float baseY) {
    GameObject& root = engine.createObject(name);
    GameObject& body = engine.createObject("Body", &root.transform());
    body.addComponent<BoxCollider>(BoxColliderSettings{.size = size, .center = {0.0f, baseY + size.y * 0.5f, 0.0f}});
    return root;
  }

  void SetUp() override {
    PhysicsFixture::SetUp();
    engine.services().provide<Store>(store.get());
    store->setInt("Selected Bus", 1);
    bus = &vehicle("Bus", {2.5f, 3.0f, 12.0f}, 0.5f);
    coach = &vehicle("Coach", {2.4f, 2.0f, 8.0f}, 0.4f);
    GameObject& game = engine.createObject("Game");
    game.setActive(false);
    selection = &game.addComponent<FinalSelectedBus>();
    selection->Vehicles.resize(10);
    selection->Vehicles[1] = engine.createObject("Variant 1", &bus->transform());
    selection->Vehicles[4] = *coach;
    selection->busParent = *bus;
    game.setActive(true);
  }
};

TEST_F(FollowCamerasTest, TheMinimapCameraHangsAboveTheDrivenVehicleLookingDownNorthUp) {
  // The scene's builder turns the camera to look down, north up, and gives each vehicle the mark it follows.
  engine.createObject("Map Follow", &bus->transform()).setTag("mapfollow");
  GameObject& map = engine.createObject("Minimap Camera");
  map.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  map.addComponent<followMiniMap>();
  bus->transform().setPosition({30.0f, 2.0f, -40.0f});
  bus->transform().setEulerAngles({0.0f, 70.0f, 0.0f});
  runFrames(1);
  expectNear(map.transform().position(), {30.0f, 2.0f + followMiniMap::kHeight, -40.0f}, "above the bus");
  expectNear(map.transform().forward(), {0.0f, -1.0f, 0.0f}, "looking straight down");
  expectNear(map.transform().up(), {0.0f, 0.0f, 1.0f}, "north at the top, whatever the heading");
  bus->transform().setPosition({-5.0f, 0.0f, 12.0f});
  runFrames(1);
  expectNear(map.transform().position(), {-5.0f, followMiniMap::kHeight, 12.0f}, "followed");
  // With no driven vehicle the camera stays where it was.
  engine.destroy(*bus);
  runFrames(2);
  expectNear(map.transform().position(), {-5.0f, followMiniMap::kHeight, 12.0f}, "kept");
}

TEST_F(FollowCamerasTest, TheMirrorSitsOnTheBackOfTheRoofLookingBackAndMeasuresEachVehicle) {
  GameObject& mirror = engine.createObject("Rear View Mirror");
  mirror.addComponent<RearView>();
  bus->transform().setPosition({10.0f, 0.0f, 0.0f});
  bus->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
  runFrames(1);
  // Roof at 0.5 + 3 (+0.3), half a metre in from the back of a 12 m body.
  expectNear(mirror.transform().position(), {10.0f - 5.5f, 3.8f, 0.0f}, "bus roof");
  expectNear(mirror.transform().forward(), {-1.0f, 0.0f, 0.0f}, "looking back");

  GameConstant::vehicleNo = 4;
  coach->transform().setPosition({0.0f, 0.0f, 20.0f});
  runFrames(1);
  expectNear(mirror.transform().position(), {0.0f, 2.7f, 20.0f - 3.5f}, "the coach's own roof and back");
  expectNear(mirror.transform().forward(), {0.0f, 0.0f, -1.0f}, "looking back");
}

class ScreenViewportTest : public EngineFixture {
 protected:
  UiSystem ui{engine};

  void SetUp() override {
    engine.addSystem(ui);
    engine.services().provide<UiSystem>(&ui);
    loadScene("viewport", [](Scene&) {});
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine.removeSystem(ui);
  }
};

TEST_F(ScreenViewportTest, TheCameraDrawsInsideItsFrameLessTheInsetFromTheTopLeft) {
  GameObject& canvasObject = engine.createObject("Canvas");
  canvasObject.addComponent<RectTransform>();
  canvasObject.addComponent<Canvas>();
  GameObject& frameObject = engine.createObject("Frame", &canvasObject.transform());
  auto& frame = frameObject.addComponent<RectTransform>();
  // 200 x 100 at the top-right corner, 20 in from each edge.
  frame.setAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  frame.setPivot({1.0f, 1.0f});
  frame.setAnchoredPosition({-20.0f, -20.0f});
  frame.setSizeDelta({200.0f, 100.0f});
  auto& camera = engine.createObject("Camera").addComponent<Camera>();
  auto& view = camera.gameObject().addComponent<ScreenViewport>();
  view.frame = frame;
  view.camera = camera;
  view.insetPixels = 5.0f;
  runFrames(2);
  const glm::vec2 screen = ui.screenSize();
  ASSERT_EQ(screen, glm::vec2(1280.0f, 720.0f));
  const ViewportRect& viewport = camera.settings().viewport;
  EXPECT_NEAR(viewport.position.x * screen.x, 1280.0f - 20.0f - 200.0f + 5.0f, 0.01f);
  EXPECT_NEAR(viewport.position.y * screen.y, 20.0f + 5.0f, 0.01f) << "from the top";
  EXPECT_NEAR(viewport.size.x * screen.x, 190.0f, 0.01f);
  EXPECT_NEAR(viewport.size.y * screen.y, 90.0f, 0.01f);
}

}  // namespace
}  // namespace bl::test
