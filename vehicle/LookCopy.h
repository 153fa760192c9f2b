#pragma once
// copyLook: a still copy of what an object shows, made once (it allocates): for from and each of its active
// descendants an object under onto with the same local pose and name, and, where the original has an enabled
// renderer that rendererFor accepts, a renderer with the settings rendererFor returns. The copy has no other
// components, so it neither moves nor collides.

#include <functional>
#include <optional>

#include "platform/render/MeshRenderer.h"

namespace bl {

class GameObject;
class Transform;

using LookRenderer = std::function<std::optional<MeshRendererSettings>(const MeshRenderer& original)>;

void copyLook(const GameObject& from, Transform& onto, const LookRenderer& rendererFor);

}  // namespace bl
