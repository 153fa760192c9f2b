// The trailer levels in the real gameplay scene: the chosen vehicle backs its tow hitch onto the parked trailer, the
// hitched vehicle drives on with the trailer on its coupling, and a restart after the hitch resumes at the second
// stage (the hitched vehicle where the hitch left it); going home first starts the level at its first stage again.

#include <gtest/gtest.h>

#include "missions/CheckPointScript.h"
#include "missions/JointScript.h"
#include "missions/TowedTrailer.h"
#include "missions/TrailerCoupling.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehiclekit/VehicleController.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/DashBoardControls.h"

namespace bl::test {
namespace {

struct TrailerLevel {
  int chapter;
  int level;
  int vehicle;
};

class TrailerSceneTest : public GameplaySceneFixture, public ::testing::WithParamInterface<TrailerLevel> {
 protected:
  VehicleController& vehicle() { return *kit.drivenVehicle(); }
  TrailerCoupling& coupling() { return *engine.findObjectOfType<TrailerCoupling>(); }
  JointScript& joint() { return *engine.findObjectOfType<JointScript>(true); }
  TowedTrailer& towed() { return *engine.findObjectOfType<TowedTrailer>(true); }
  GameObject& parkedStage() { return *joint().Back; }
  GameObject& destination() { return *joint().ParkingPosition; }
  GameObject& tractorPose() { return *joint().FrontPos; }
  bool frozen() { return vehicle().rigidbody()->isKinematic(); }
  void confirm() { click(*level().dialogs.ObjectiveDialog, "Card/OK Button"); }
  void startEngine() { click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, ""); }
  // How far the trailer's eye is from the tractor's tow hitch.
  float couplingGap() {
    const glm::vec3 hitch = vehicle().transform().transformPoint(towed().hitchPoint);
    const glm::vec3 eye = towed().transform().position();
    return glm::length(glm::vec2(hitch.x - eye.x, hitch.z - eye.z));
  }
  float fromTractorPose() {
    return glm::distance(vehicle().transform().position(), tractorPose().transform().position());
  }

  // Drives on with the throttle and a steady steer for the given time; the trailer stays on the coupling.
  void driveOn(float steer, double seconds) {
    VirtualInput& pedals = input.virtualInput();
    pedals.setAxis(Axis::Throttle, 0.4f);
    pedals.setAxis(Axis::Steer, steer);
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      runFrames(1);
      ASSERT_LT(couplingGap(), 0.05f);
    }
    pedals.reset();
  }

  void backOntoTheTrailer() {
    ASSERT_TRUE(level().isForwardGear());
    click(level().hud.GearButton->gameObject(), "");
    ASSERT_FALSE(level().isForwardGear());
    VirtualInput& pedals = input.virtualInput();
    for (int frame = 0; frame < 60 * 20 && !joint().hitched(); ++frame) {
      pedals.setAxis(Axis::Throttle, -vehicle().forwardSpeedKmh() < 3.0f ? 0.35f : 0.0f);
      runFrames(1);
    }
    pedals.reset();
    ASSERT_TRUE(joint().hitched()) << "the tow hitch reached the coupling";
  }
};

TEST_P(TrailerSceneTest, HitchDriveOnAndResumeAfterARestart) {
  const TrailerLevel c = GetParam();
  ASSERT_TRUE(enter({.chapter = c.chapter, .level = c.level, .vehicle = c.vehicle}).ok());
  confirm();
  startEngine();
  const float spawnY = vehicle().transform().position().y;

  // The first stage: the trailer waits, the vehicle carries its tow hitch, the destination is not out yet.
  Transform* towHitch = vehicle().transform().find(TrailerCoupling::kTowHitchName);
  ASSERT_NE(towHitch, nullptr);
  EXPECT_TRUE(towHitch->gameObject().activeInHierarchy());
  EXPECT_TRUE(parkedStage().activeInHierarchy());
  EXPECT_FALSE(towed().gameObject().activeSelf());
  EXPECT_FALSE(destination().activeSelf());
  EXPECT_NE(engine.find("Chekpoint"), nullptr);

  backOntoTheTrailer();
  runFrames(2);
  EXPECT_TRUE(frozen());
  EXPECT_LT(fromTractorPose(), 1e-3f) << "the tractor is set on the coupling";
  EXPECT_NEAR(tractorPose().transform().position().y, spawnY, 0.01f) << "on the ground, where it started";
  EXPECT_TRUE(level().isForwardGear()) << "the hitch puts the gear forward again";
  EXPECT_FALSE(parkedStage().activeSelf());
  EXPECT_TRUE(towed().gameObject().activeSelf());
  EXPECT_LT(couplingGap(), 0.05f);
  EXPECT_EQ(engine.find("Chekpoint"), nullptr);
  EXPECT_EQ(level().dialogs.objectiveText->text(), JointScript::kHitchedObjective);
  EXPECT_FALSE(checkpoint::atSecondStage(*store)) << "not before the hitched stage goes on";

  confirm();
  EXPECT_TRUE(coupling().wentOn());
  EXPECT_TRUE(checkpoint::atSecondStage(*store));
  EXPECT_TRUE(destination().activeSelf());
  EXPECT_FALSE(frozen()) << "confirming releases every tractor, not only the bus body";
  driveOn(0.0f, 3.0);
  driveOn(0.6f, 3.0);
  EXPECT_GT(std::abs(towed().articulationDegrees()), 2.0f) << "the trailer swings through the bend";

  // A restart after the hitch resumes at the second stage.
  level().restartButtonClicked();
  runFrames(3);
  EXPECT_TRUE(level().isTrailerAttached);
  EXPECT_EQ(level().dialogs.objectiveText->text(), CheckPointScript::kObjective);
  EXPECT_FALSE(parkedStage().activeSelf());
  EXPECT_TRUE(towed().gameObject().activeSelf());
  EXPECT_TRUE(destination().activeSelf());
  EXPECT_LT(fromTractorPose(), 1e-3f) << "the hitched vehicle waits at the checkpoint";
  EXPECT_LT(couplingGap(), 0.05f);
  EXPECT_NEAR(towed().articulationDegrees(), 0.0f, 0.1f);
  confirm();
  startEngine();
  EXPECT_FALSE(frozen());
  driveOn(-0.5f, 3.0);

  // Home clears the checkpoint: the next start is the first stage again.
  level().homeButtonClicked();
  runFrames(3);
  EXPECT_FALSE(checkpoint::atSecondStage(*store));
  ASSERT_TRUE(enter({.chapter = c.chapter, .level = c.level, .vehicle = c.vehicle}).ok());
  EXPECT_TRUE(parkedStage().activeInHierarchy());
  EXPECT_FALSE(towed().gameObject().activeSelf());
  EXPECT_FALSE(level().isTrailerAttached);
}

INSTANTIATE_TEST_SUITE_P(BothTrailerLevels, TrailerSceneTest,
                         ::testing::Values(TrailerLevel{0, 6, 1}, TrailerLevel{1, 9, 6}, TrailerLevel{0, 6, 9}),
                         [](const auto& info) {
                           return "chapter" + std::to_string(info.param.chapter) + "_vehicle" +
                                  std::to_string(info.param.vehicle);
                         });

}  // namespace
}  // namespace bl::test
