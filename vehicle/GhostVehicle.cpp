/*
 * Replays recorded poses on a translucent copy of the driven vehicle. Each late update first makes
 * sure the copy exists, then turns the physics step count into a time since firstStep, asks poseAt
 * for the pose at that time and places the copy there. The clock runs from firstStep whether or
 * not the copy exists yet, so a late copy appears at the current pose, not at the first one.
 */
#include "vehicle/GhostVehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/FinalSelectedBus.h"
#include "vehicle/LookCopy.h"

namespace bl {

namespace {
constexpr std::uint32_t kMainLayer = kDefaultLayer;
}

GhostVehicle::Pose GhostVehicle::poseAt(const std::vector<Pose>& poses, std::uint32_t stepsPerPose, double steps) {
  if (poses.empty()) return {};
  // With 10 steps per pose, 25 steps give 2.5: halfway between poses 2 and 3. A stepsPerPose of
  // zero counts as 1, and negative times hold the first pose.
  const double at = std::max(0.0, steps / static_cast<double>(std::max<std::uint32_t>(1, stepsPerPose)));
  const auto index = static_cast<std::size_t>(std::floor(at));
  if (index + 1 >= poses.size()) return poses.back();
  const auto t = static_cast<float>(at - static_cast<double>(index));
  const Pose& a = poses[index];
  const Pose& b = poses[index + 1];
  return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

void GhostVehicle::onLateUpdate() {
  if (poses.empty()) return;
  if (!body_) {
    const GameObject* driven = FinalSelectedBus::drivenVehicle();
    // Tried again every frame until a driven vehicle is active.
    if (driven == nullptr || !driven->activeInHierarchy()) return;
    GameObject& root = scene().createObject(driven->name() + " Ghost", &transform());
    root.transform().setLocalScale(driven->transform().lossyScale());
    // See-through copies of the parts the main camera shows, casting no shadow.
    copyLook(*driven, root.transform(), [this](const MeshRenderer& renderer) -> std::optional<MeshRendererSettings> {
      if ((renderer.layers() & kMainLayer) == 0) return std::nullopt;
      std::vector<std::shared_ptr<Material>> materials;
      for (const std::shared_ptr<Material>& material : renderer.materials()) {
        materials.push_back(Material::translucent(
            glm::vec4(material != nullptr ? glm::vec3(material->baseColour) : glm::vec3(0.8f), kOpacity), "Ghost"));
      }
      ++shownParts_;
      return MeshRendererSettings{
          .mesh = renderer.mesh(), .materials = std::move(materials), .castShadows = false, .layers = kMainLayer};
    });
    body_ = &root;
    log::info("ghost: the best run drives beside the player ({} poses, {} shown parts)", poses.size(), shownParts_);
  }
  // The min keeps the unsigned subtraction from wrapping when firstStep is still ahead. The
  // remainder adds the fraction of a step already elapsed, so the ghost also moves on frames
  // between physics steps.
  const double steps = static_cast<double>(time().fixedStepCount() - std::min(time().fixedStepCount(), firstStep)) +
                       engine().fixedStepRemainderSeconds() / static_cast<double>(time().fixedDeltaTime());
  const Pose pose = poseAt(poses, stepsPerPose, steps);
  body_->transform().setPositionAndRotation(pose.position, pose.rotation);
}

}  // namespace bl
