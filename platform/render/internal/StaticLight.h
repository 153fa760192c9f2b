#pragma once
// Internal: the surface shader's per-face light (Shaders.h, shade()) worked out on the CPU, for the merged static
// meshes. Their light changes only when the scene's does (a level's day or night, its weather), so the renderer
// works it out once per vertex then, and each frame's vertex shader only passes it on. Pure CPU, so tests can
// compare it with the shader's formula without GL.

#include <glm/glm.hpp>

namespace bl {

// What the light of a face depends on besides the face: the two strongest lights and the ambient gradient (a flat
// ambient has all three colours the same).
struct SceneLight {
  glm::vec3 direction[2]{};  // towards each light, unit length
  glm::vec3 colour[2]{};     // colour times intensity
  glm::vec3 ambientSky{0.0f};
  glm::vec3 ambientEquator{0.0f};
  glm::vec3 ambientGround{0.0f};
  bool operator==(const SceneLight&) const = default;
};

// A vertex's light for both sides of its face (a double-sided face shows its back lit as a face of its own).
struct VertexLight {
  glm::vec4 front{0.0f};     // rgb: the light no shadow touches; a: the alpha
  glm::vec4 back{0.0f};      // the same for the back
  glm::vec4 frontSun{0.0f};  // rgb: the sun's share; a: 1 where the side faces the sun, so a view with shadows can
  glm::vec4 backSun{0.0f};   // leave the sun off sides turned from it
};

// `normal` unit length, in the world; `colour` and `emission` the surface's own (material times vertex). Unlit
// surfaces get their colour plus emission on both sides and no sun.
VertexLight lightVertex(const SceneLight& light, glm::vec3 normal, glm::vec4 colour, glm::vec3 emission, bool lit);

}  // namespace bl
