/*
 * Holds a scene's sky, ambient and fog settings, and is registered with the engine's RenderWorld
 * while enabled; without a RenderWorld, enabling and disabling do nothing.
 */
#include "platform/render/SceneEnvironment.h"

#include "platform/render/RenderWorld.h"

namespace bl {

SceneEnvironment::SceneEnvironment(EnvironmentSettings settings) : settings_(std::move(settings)) {}

// The equator and ground colours keep their old values, which Flat does not use.
void SceneEnvironment::setAmbientColour(glm::vec3 colour) {
  settings_.ambient.mode = AmbientMode::Flat;
  settings_.ambient.sky = colour;
}

void SceneEnvironment::setAmbientGradient(glm::vec3 sky, glm::vec3 equator, glm::vec3 ground) {
  settings_.ambient = {AmbientMode::Gradient, sky, equator, ground};
}

void SceneEnvironment::onEnable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->add(*this);
}

void SceneEnvironment::onDisable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->remove(*this);
}

}  // namespace bl
