#pragma once
// Material: how a surface (or the sky) looks. Shared between renderers with std::shared_ptr; a change shows on every
// renderer that uses it from the next frame. Main thread only.
//
// Surfaces are lit (soft directional light, ambient, fog) or unlit (flat colour, fog). Emissive adds its colour
// unlit, for lamps and indicators. A transparent material blends by baseColour's alpha and is drawn after the
// opaque world, far to near (bay markers). depthOffset pulls a surface towards the camera by that many depth steps,
// for marks lying on another surface (lane lines on a road, a pad on the ground) so that they never fight it.
//
// The property bags carry named values that effects read: the sky reads "_Rotation" (degrees about +Y) and the
// colours below. Unknown names are kept and ignored.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

enum class MaterialShader { Lit, Unlit, Sky };

// A gradient sky: three colours from the zenith through the horizon to the ground, a sun (or moon) disc, clouds
// and stars. Directions are world space, towards the light.
struct SkyGradient {
  glm::vec3 zenith{0.32f, 0.55f, 0.86f};
  glm::vec3 horizon{0.86f, 0.92f, 0.97f};
  glm::vec3 ground{0.55f, 0.60f, 0.58f};
  glm::vec3 sunColour{1.0f, 0.96f, 0.86f};
  glm::vec3 sunDirection{0.35f, 0.6f, -0.7f};
  float sunSizeDegrees = 2.5f;
  float cloudCover = 0.35f;  // 0 clear .. 1 overcast
  glm::vec3 cloudColour{1.0f, 1.0f, 1.0f};
  float stars = 0.0f;  // 0 none .. 1 a clear night

  static SkyGradient day();
  static SkyGradient night();
  static SkyGradient rain();
};

class Material {
 public:
  explicit Material(MaterialShader shader = MaterialShader::Lit, std::string name = {});

  static std::shared_ptr<Material> lit(glm::vec4 baseColour, std::string name = {});
  static std::shared_ptr<Material> unlit(glm::vec4 colour, std::string name = {});
  // A lit material that glows: emissive is added on top of the lit colour.
  static std::shared_ptr<Material> emissive(glm::vec4 baseColour, glm::vec3 emission, std::string name = {});
  static std::shared_ptr<Material> translucent(glm::vec4 colour, std::string name = {});
  static std::shared_ptr<Material> sky(const SkyGradient& gradient, std::string name = {});

  MaterialShader shader() const { return shader_; }
  const std::string& name() const { return name_; }

  glm::vec4 baseColour{1.0f};  // straight alpha; alpha is used only when transparent
  glm::vec3 emission{0.0f};    // added, unlit
  bool transparent = false;
  bool doubleSided = false;  // no back-face culling
  int depthOffset = 0;       // depth steps towards the camera

  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name, float fallback = 0.0f) const;
  void setColour(std::string_view name, glm::vec4 value);
  glm::vec4 getColour(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
  bool hasProperty(std::string_view name) const;

  // The sky's values, read from the bags (a sky material made with sky() has them all).
  SkyGradient skyGradient() const;
  void setSkyGradient(const SkyGradient& gradient);

 private:
  MaterialShader shader_;
  std::string name_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, glm::vec4>> colours_;
};

}  // namespace bl
