// Wheels that no controller drives: MoveWheels gives a model wheel colliders measured from its meshes and keeps the
// meshes on them; the spinners turn a mesh from a collider's rpm or at a fixed rate, and hold it when told to.

#include <numbers>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/PhysicsFixture.h"
#include "vehicle/MoveWheels.h"
#include "vehicle/WheelSpinners.h"

namespace bl::test {
namespace {

// Degrees turned between two rotations (0 to 180).
float turnedDegrees(const glm::quat& from, const glm::quat& to) {
  // Rounding can push the dot product of two unit quaternions just over 1, where acos gives NaN,
  // so it is capped. The absolute value treats q and -q as one rotation and keeps the result at
  // 180 degrees or less. A dot product of 0.7071 gives 2 * 45 = 90 degrees.
  const float w = std::min(1.0f, std::abs(glm::dot(from, to)));
  return glm::degrees(2.0f * std::acos(w));
}

// The wheels here get their rpm from the ground passing under a body moved at a set speed, with no
// controller or motor torque involved.
class WheelSpinnersTest : public PhysicsFixture {
 protected:
  static constexpr float kRadius = 0.5f;

  // A kinematic body rolling forward on the ground, its wheels turning at `rpm` (for wheels of radius 0.5).
  GameObject& makeBody(float rpm) {
    // Each call lays its own ground, so a test that needs a second body has to clear the scene
    // first.
    makeGround();
    GameObject& body = engine.createObject("Jeep");
    // The wheel meshes sit at the body's own height, so they start at 0.6, a little above the 0.5
    // at which a wheel of this radius rests.
    body.transform().setPosition({0.0f, 0.6f, 0.0f});
    // In the world the box spans heights 0.95 to 1.45, clear of the ground, so it cannot touch
    // down in place of the wheels.
    body.addComponent<BoxCollider>(BoxColliderSettings{.size = {1.6f, 0.5f, 3.0f}, .center = {0.0f, 0.6f, 0.0f}});
    body.addComponent<Rigidbody>(RigidbodySettings{.mass = 1000.0f, .isKinematic = true});
    // Turns per second times the circumference: 60 rpm is 1 turn a second, so 1 * 2 * pi * 0.5 =
    // about 3.14 m/s.
    const float speed = rpm / 60.0f * 2.0f * std::numbers::pi_v<float> * kRadius;
    body.addComponent<ConstantMover>(glm::vec3(0.0f, 0.0f, speed));
    return body;
  }

  // A tyre lying along its axle, 1 unit high (diameter) and 0.3 wide.
  GameObject& makeWheelMesh(GameObject& body, const std::string& name, glm::vec3 localPosition) {
    GameObject& mesh = engine.createObject(name, &body.transform());
    mesh.transform().setLocalPosition(localPosition);
    GameObject& tyre = engine.createObject(name + " tyre", &mesh.transform());
    // The cylinder's axis is y, so a quarter turn about z lays it along x, the axle. The scale
    // below acts before the turn and squeezes the length along that axis from 1 to 0.3.
    tyre.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    tyre.transform().setLocalScale({1.0f, 0.3f, 1.0f});
    tyre.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::cylinder(0.5f, 1.0f, 16)});
    // The mesh object is what MoveWheels measures: the same shape, not turned, so its box is the wheel's.
    mesh.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::box({0.3f, 1.0f, 1.0f})});
    return mesh;
  }
};

TEST_F(WheelSpinnersTest, MoveWheelsGivesEachMeshAColliderSiblingSizedFromItsBounds) {
  // At 0 rpm no spin gets mixed into the mesh rotations compared at the end.
  GameObject& body = makeBody(0.0f);
  GameObject& front = makeWheelMesh(body, "FrontLeft", {-0.8f, 0.0f, 1.2f});
  GameObject& rear = makeWheelMesh(body, "RearLeft", {-0.8f, 0.0f, -1.2f});
  // The slight yaw makes the rear mesh's rotation differ from the identity a new object would
  // have.
  rear.transform().setLocalEulerAngles({0.0f, 10.0f, 0.0f});
  auto& wheels = body.addComponent<MoveWheels>();
  wheels.WheelsThatSteer = {&front};
  wheels.WheelsWithoutSteer = {&rear};
  runFrames(2);

  ASSERT_EQ(wheels.wheelsThatSteer().size(), 1u);
  ASSERT_EQ(wheels.wheelsWithoutSteer().size(), 1u);
  // Pairs each mesh with the name its collider must carry, which is the mesh's name followed by
  // "Collider".
  for (const auto& [mesh, name] : {std::pair{&front, "FrontLeftCollider"}, std::pair{&rear, "RearLeftCollider"}}) {
    // Each list was asserted to hold exactly one pair, so index 0 below is valid and belongs to
    // this mesh.
    const auto& pairs = mesh == &front ? wheels.wheelsThatSteer() : wheels.wheelsWithoutSteer();
    WheelCollider* collider = pairs[0].second.get();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(pairs[0].first.get(), mesh);
    EXPECT_EQ(collider->gameObject().name(), name);
    EXPECT_EQ(collider->transform().parent(), &body.transform()) << "a sibling of the mesh";
    EXPECT_NEAR(collider->radius(), 0.5f, 1e-5f) << "half the height of a wheel 1 unit high";
    EXPECT_FLOAT_EQ(collider->suspensionDistance(), 0.6f);
    EXPECT_FLOAT_EQ(collider->suspensionSpring().spring, 6000.0f);
    EXPECT_FLOAT_EQ(collider->suspensionSpring().damper, 600.0f);
    EXPECT_FLOAT_EQ(collider->forwardFriction().stiffness, 0.82f);
    EXPECT_FLOAT_EQ(collider->sidewaysFriction().extremumValue, 2000.0f);
    EXPECT_EQ(collider->center(), glm::vec3(0.0f, 0.39f, 0.0f));
    EXPECT_TRUE(collider->isInWorld());
  }
  EXPECT_NEAR(turnedDegrees(wheels.wheelsWithoutSteer()[0].second->transform().rotation(), rear.transform().rotation()),
              0.0f, 1e-3f)
      << "given the mesh's rotation";
}

TEST_F(WheelSpinnersTest, MoveWheelsSteersAndSeatsTheMeshesOnTheGround) {
  GameObject& body = makeBody(0.0f);
  GameObject& front = makeWheelMesh(body, "Front", {0.8f, 0.0f, 1.2f});
  GameObject& rear = makeWheelMesh(body, "Rear", {0.8f, 0.0f, -1.2f});
  auto& wheels = body.addComponent<MoveWheels>();
  wheels.WheelsThatSteer = {&front};
  wheels.WheelsWithoutSteer = {&rear};
  // The mesh lists are assigned after the component is added, so a frame has to pass before the
  // collider pairs can be indexed.
  runFrames(1);
  wheels.wheelsThatSteer()[0].second->setSteerAngle(20.0f);
  runFor(0.5);
  // The body is not turned and the wheels do not roll, so the steering angle is the only turn the
  // mesh can show about y.
  EXPECT_NEAR(front.transform().localEulerAngles().y, 20.0f, 0.01f);
  for (GameObject* mesh : {&front, &rear}) {
    SCOPED_TRACE(mesh->name());
    // The mesh began at 0.6, so this height shows that it was moved down onto the ground with its
    // collider.
    EXPECT_NEAR(mesh->transform().position().y, kRadius, 0.01f) << "resting one radius above the ground";
    EXPECT_NEAR(mesh->transform().localPosition().x, 0.8f, 1e-4f) << "keeps its place across the body";
    // The front wheel sits at +1.2 and the rear at -1.2, so the absolute value lets one check
    // serve both.
    EXPECT_NEAR(std::abs(mesh->transform().localPosition().z), 1.2f, 1e-4f) << "and along it";
  }
}

// 60 rpm is a turn a second; the per-frame spinner turns by that figure every frame instead (shown at 5 rpm, since a
// whole turn a frame looks like none).
TEST_F(WheelSpinnersTest, SpinnersTurnByTheColliderRpmPerSecondOrPerFrame) {
  // One spinner under test, the wheel speed to drive it at and the turn expected in a single
  // frame.
  struct Case {
    const char* name;
    float rpm;
    float degreesPerFrame;
  };
  // At 60 rpm a wheel turns 360 degrees a second, which is 6 degrees in each of 60 frames. For the
  // last case 5 rpm is 30 degrees a second, and that whole figure is applied in every frame.
  for (const Case& c : {Case{"MoveWheels", 60.0f, 360.0f / 60.0f}, Case{"rotateWheel", 60.0f, 360.0f / 60.0f},
                        Case{"RotateWheelUsingWheelCollider", 5.0f, 30.0f}}) {
    SCOPED_TRACE(c.name);
    // Removes the ground, body and wheel of the previous case, which would otherwise stand in the
    // same place as the new ones.
    engine.scenes().unloadAll();
    loadScene("physics", [](Scene&) {});
    GameObject& body = makeBody(c.rpm);
    GameObject& mesh = makeWheelMesh(body, "Wheel", {0.8f, 0.0f, 1.2f});
    const std::string name = c.name;
    if (name == "MoveWheels") {
      body.addComponent<MoveWheels>().WheelsWithoutSteer = {&mesh};
    } else if (name == "rotateWheel") {
      mesh.addComponent<WheelCollider>(MoveWheels::colliderSettings(kRadius));  // the collider on the turned object
      mesh.addComponent<rotateWheel>();
    } else {
      // This spinner takes the mesh to turn through its wheel pointer, so the collider can live on
      // an object of its own.
      GameObject& axle = engine.createObject("Axle", &body.transform());  // the collider beside the mesh it turns
      axle.transform().setLocalPosition({-0.8f, 0.0f, 1.2f});
      axle.addComponent<WheelCollider>(MoveWheels::colliderSettings(kRadius));
      axle.addComponent<RotateWheelUsingWheelCollider>().wheel = &mesh;
    }
    // Gives the wheels time to settle on the ground and reach the rolling speed before any turn is
    // measured.
    runFor(0.5);
    for (int frame = 0; frame < 3; ++frame) {
      // Only the change over one frame is compared, so the angle the wheel had already reached
      // does not matter. The tolerance is 3 percent: 0.18 degrees for a step of 6, and 0.9 for a
      // step of 30.
      const glm::quat before = mesh.transform().localRotation();
      runFrames(1);
      EXPECT_NEAR(turnedDegrees(before, mesh.transform().localRotation()), c.degreesPerFrame,
                  c.degreesPerFrame * 0.03f);
    }
  }
}

TEST_F(WheelSpinnersTest, AHaltedTyreStaysStillAndTurnsAgainWhenReleased) {
  GameObject& wheel = engine.createObject("Tyre");
  // Starting angles about x and y let the end of the test show that only z is driven.
  wheel.transform().setEulerAngles({10.0f, 30.0f, 0.0f});
  auto& spinner = wheel.addComponent<moveTyre>();
  EXPECT_FALSE(spinner.tyres) << "turning from the start";
  runFrames(6);
  // Six frames are a tenth of a second, so at 250 degrees a second the wheel stands at 25.
  EXPECT_NEAR(wheel.transform().eulerAngles().z, 6 * kFrameSeconds * moveTyre::kDegreesPerSecond, 0.05f);
  spinner.tyres = true;  // the signal holds the vehicle
  const glm::quat held = wheel.transform().rotation();
  runFor(1.0);
  EXPECT_NEAR(turnedDegrees(held, wheel.transform().rotation()), 0.0f, 1e-4f);
  spinner.tyres = false;
  runFrames(6);
  // Twelve turning frames in total, about 50 degrees: the second spent held adds nothing, and the
  // turn goes on from the held angle instead of starting over.
  EXPECT_NEAR(wheel.transform().eulerAngles().z, 12 * kFrameSeconds * moveTyre::kDegreesPerSecond, 0.05f);
  EXPECT_NEAR(wheel.transform().eulerAngles().x, 10.0f, 0.01f) << "the other angles kept";
  EXPECT_NEAR(wheel.transform().eulerAngles().y, 30.0f, 0.01f);
}

TEST_F(WheelSpinnersTest, FixedRateSpinnersTurnEverywhereButTheCarOneInLevel1) {
  // The two rounds differ only in the scene's name, which is what decides whether the car wheel
  // turns.
  for (const char* sceneName : {"physics", "Level1"}) {
    SCOPED_TRACE(sceneName);
    loadScene(sceneName, [](Scene&) {});
    GameObject& car = engine.createObject("Car wheel");
    // 90 degrees a second over the 30 frames below, half a second, gives the 45 degrees expected
    // outside Level1.
    car.addComponent<WheelRoation_ForCar>().speed = 90.0f;
    GameObject& prop = engine.createObject("Prop wheel");
    prop.addComponent<WheelRotate>();
    const glm::quat carBefore = car.transform().rotation();
    const glm::quat propBefore = prop.transform().rotation();
    runFrames(30);
    const bool level1 = std::string(sceneName) == "Level1";
    EXPECT_NEAR(turnedDegrees(carBefore, car.transform().rotation()), level1 ? 0.0f : 45.0f, 0.05f);
    // 100 degrees in half a second is a rate of 200 a second, the same in both scenes.
    EXPECT_NEAR(turnedDegrees(propBefore, prop.transform().rotation()), 100.0f, 0.05f);
    // In Level1 the component raises its own stop flag, since the test never sets it.
    EXPECT_EQ(car.getComponent<WheelRoation_ForCar>()->stopRotation, level1);
  }
}

}  // namespace
}  // namespace bl::test
