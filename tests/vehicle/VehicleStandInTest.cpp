// The vehicle stays in view on the dialogs that end a level, though the controller switches the shared body off.

#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LevelFixture.h"
#include "vehicle/VehicleStandIn.h"

namespace bl::test {
namespace {

class VehicleStandInTest : public LevelFixture {
 protected:
  VehicleStandIn* standIn = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    startLevel();
    confirmObjective();
    // The body of vehicle 1 is drawn by one box a little above the bus's origin.
    GameObject& look = engine.createObject("Look", &selection->Vehicles[1]->transform());
    look.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
    look.addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = Mesh::box(), .materials = {Material::lit({1, 1, 0, 1})}});
    standIn = &engine.createObject("Stand-in").addComponent<VehicleStandIn>();
    runFor(0.5);
  }

  // Ends the level one way and checks the copy the dialog shows.
  void expectStandInAfter(bool completed) {
    EXPECT_EQ(standIn->standIn(), nullptr) << "no copy while the vehicle drives";
    const glm::vec3 at = bus->transform().position();
    if (completed) {
      level->GameComplete();
    } else {
      level->GameOver();
    }
    runFrames(1);
    ASSERT_FALSE(active(level->vehicles.truck));
    GameObject* copy = standIn->standIn();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NEAR(glm::length(copy->transform().position() - at), 0.0f, 1e-3f);
    std::vector<MeshRenderer*> renderers;
    copy->getComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_NEAR(renderers[0]->transform().position().y, at.y + 1.5f, 1e-3f);
    runFor(2.0);
    EXPECT_EQ(standIn->standIn(), copy) << "made once";
  }
};

TEST_F(VehicleStandInTest, TheCompleteDialogStillShowsTheVehicleWhereItStood) { expectStandInAfter(true); }

TEST_F(VehicleStandInTest, TheFailureDialogStillShowsTheVehicleWhereItStood) { expectStandInAfter(false); }

}  // namespace
}  // namespace bl::test
