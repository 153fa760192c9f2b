/*
 * Adds the light to the engine's RenderWorld on enable, removes it on disable, and takes its
 * direction from the transform's forward axis, normalised.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace bl {

Light::Light(LightSettings settings) : settings_(settings) {}

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->add(*this);
}

void Light::onDisable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->remove(*this);
}

}  // namespace bl
