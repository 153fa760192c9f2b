/*
 * Lights a vertex for both sides of its face by running one shading step on the normal and again
 * on its negation, with the first light's share kept apart from the rest.
 */
#include "platform/render/internal/StaticLight.h"

namespace bl {

namespace {

struct Side {
  glm::vec3 steady;
  glm::vec4 sun;
};

// As the shader's shade(), term by term, so that the baked light draws the pixels the shader's would.
Side shade(const SceneLight& light, glm::vec3 n, glm::vec3 colour, glm::vec3 emission) {
  const float up = n.y;
  const glm::vec3 ambient = up >= 0.0f ? glm::mix(light.ambientEquator, light.ambientSky, up)
                                       : glm::mix(light.ambientEquator, light.ambientGround, -up);
  const float facing = glm::dot(n, light.direction[0]);
  // The light wraps a little past edge-on: facing 0 gives 0.25 / 1.25 = 0.2, and the term reaches
  // 0 only at facing -0.25.
  const float d0 = glm::clamp((facing + 0.25f) / 1.25f, 0.0f, 1.0f);
  const float d1 = glm::clamp((glm::dot(n, light.direction[1]) + 0.25f) / 1.25f, 0.0f, 1.0f);
  // The flag tests facing, not d0: a side at facing -0.1 has d0 = 0.12 but flag 0.
  return {colour * (ambient + light.colour[1] * d1) + emission,
          glm::vec4(colour * light.colour[0] * d0, facing > 0.0f ? 1.0f : 0.0f)};
}

}  // namespace

VertexLight lightVertex(const SceneLight& light, glm::vec3 normal, glm::vec4 colour, glm::vec3 emission, bool lit) {
  if (!lit) {
    const glm::vec4 steady(glm::vec3(colour) + emission, colour.a);
    return {steady, steady, glm::vec4(0.0f), glm::vec4(0.0f)};
  }
  const Side front = shade(light, normal, glm::vec3(colour), emission);
  const Side back = shade(light, -normal, glm::vec3(colour), emission);
  return {glm::vec4(front.steady, colour.a), glm::vec4(back.steady, colour.a), front.sun, back.sun};
}

}  // namespace bl
