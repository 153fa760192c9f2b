#pragma once
// A headless engine with a physics world, helpers that build ground and boxes, and a component that records the
// physics events its object receives.

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsWorld world;

  void SetUp() override {
    engine.addSystem(world);
    engine.services().provide<PhysicsWorld>(&world);
    loadScene("physics", [](Scene&) {});
  }

  // A static slab whose top face is at y = 0.
  GameObject& makeGround(const glm::vec3& size = {400.0f, 1.0f, 400.0f}, const std::string& name = "ground") {
    GameObject& ground = engine.createObject(name);
    ground.transform().setPosition({0.0f, -size.y * 0.5f, 0.0f});
    ground.addComponent<BoxCollider>(BoxColliderSettings{.size = size});
    return ground;
  }

  GameObject& makeBox(const std::string& name, const glm::vec3& position, const RigidbodySettings& body,
                      const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject& box = engine.createObject(name);
    box.transform().setPosition(position);
    box.addComponent<BoxCollider>(BoxColliderSettings{.size = size});
    box.addComponent<Rigidbody>(body);
    return box;
  }
};

// Moves its object by a constant velocity every physics step (so a kinematic body sweeps smoothly).
class ConstantMover : public Component {
 public:
  explicit ConstantMover(glm::vec3 velocity) : velocity(velocity) {}
  void onFixedUpdate() override { transform().translate(velocity * time().fixedDeltaTime()); }
  glm::vec3 velocity;
};

// Writes "label:enter:other" and the like for every physics event of its object.
class EventLog : public Component {
 public:
  struct ContactRecord {
    std::string other;
    std::vector<ContactPoint> points;
    glm::vec3 relativeVelocity{0.0f};
    const Rigidbody* otherBody = nullptr;
  };

  EventLog(std::vector<std::string>& log, std::string label, bool recordStay = false)
      : log_(log), label_(std::move(label)), recordStay_(recordStay) {}
  void onTriggerEnter(const Collider& other) override { record("enter", other); }
  void onTriggerStay(const Collider& other) override {
    ++stays;
    if (recordStay_) record("stay", other);
  }
  void onTriggerExit(const Collider& other) override { record("exit", other); }
  void onCollisionEnter(const Collision& collision) override {
    record("contact", collision.collider());
    contacts.push_back({collision.gameObject().name(),
                        {collision.contacts().begin(), collision.contacts().end()},
                        collision.relativeVelocity(),
                        collision.rigidbody()});
  }

  int stays = 0;
  std::vector<ContactRecord> contacts;
  std::vector<const Collider*> others;

 private:
  void record(const char* what, const Collider& other) {
    log_.push_back(label_ + ":" + what + ":" + other.gameObject().name());
    others.push_back(&other);
  }
  std::vector<std::string>& log_;
  std::string label_;
  bool recordStay_;
};

}  // namespace bl::test
