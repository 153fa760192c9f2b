/*
 * Builds materials through small factories and stores their named values in two bags, one of
 * floats and one of colours. The setters replace a value or append it, and the getters return the
 * caller's fallback when a name is absent. A sky has no fields of its own: setSkyGradient spreads
 * a gradient over the bags and skyGradient gathers it again, so the two must agree on names and on
 * which bag holds each value.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace bl {

namespace {

// Linear search by exact name. The pointer leads into the vector, so it holds only until the next
// emplace_back; the setters write through it at once and don't keep it.
template <class T>
T* findValue(std::vector<std::pair<std::string, T>>& bag, std::string_view name) {
  for (auto& [key, value] : bag) {
    if (key == name) return &value;
  }
  return nullptr;
}
template <class T>
const T* findValue(const std::vector<std::pair<std::string, T>>& bag, std::string_view name) {
  for (const auto& [key, value] : bag) {
    if (key == name) return &value;
  }
  return nullptr;
}

// Widens a vector to fit the colour bag. Colours take w = 1 and the sun direction passes w = 0;
// skyGradient drops w again.
glm::vec4 withW(glm::vec3 v, float w = 1.0f) { return {v, w}; }

}  // namespace

// The member defaults of SkyGradient are the day sky, so changing them also changes what
// skyGradient falls back to.
SkyGradient SkyGradient::day() { return {}; }

SkyGradient SkyGradient::night() {
  return {.zenith = {0.02f, 0.03f, 0.12f},
          .horizon = {0.13f, 0.14f, 0.32f},
          .ground = {0.05f, 0.06f, 0.10f},
          .sunColour = {0.85f, 0.88f, 1.0f},
          .sunDirection = {-0.4f, 0.5f, 0.75f},
          .sunSizeDegrees = 2.0f,
          .cloudCover = 0.2f,
          .cloudColour = {0.18f, 0.19f, 0.32f},
          .stars = 1.0f};
}

SkyGradient SkyGradient::rain() {
  return {.zenith = {0.40f, 0.43f, 0.47f},
          .horizon = {0.62f, 0.64f, 0.66f},
          .ground = {0.38f, 0.40f, 0.41f},
          .sunColour = {0.0f, 0.0f, 0.0f},
          .sunDirection = {0.3f, 0.7f, -0.6f},
          .sunSizeDegrees = 0.0f,
          .cloudCover = 0.85f,
          .cloudColour = {0.52f, 0.54f, 0.57f},
          .stars = 0.0f};
}

Material::Material(MaterialShader shader, std::string name) : shader_(shader), name_(std::move(name)) {}

std::shared_ptr<Material> Material::lit(glm::vec4 baseColour, std::string name) {
  auto m = std::make_shared<Material>(MaterialShader::Lit, std::move(name));
  m->baseColour = baseColour;
  return m;
}

std::shared_ptr<Material> Material::unlit(glm::vec4 colour, std::string name) {
  auto m = std::make_shared<Material>(MaterialShader::Unlit, std::move(name));
  m->baseColour = colour;
  return m;
}

std::shared_ptr<Material> Material::emissive(glm::vec4 baseColour, glm::vec3 emission, std::string name) {
  auto m = lit(baseColour, std::move(name));
  m->emission = emission;
  return m;
}

std::shared_ptr<Material> Material::translucent(glm::vec4 colour, std::string name) {
  auto m = std::make_shared<Material>(MaterialShader::Unlit, std::move(name));
  m->baseColour = colour;
  m->transparent = true;
  return m;
}

std::shared_ptr<Material> Material::sky(const SkyGradient& gradient, std::string name) {
  auto m = std::make_shared<Material>(MaterialShader::Sky, std::move(name));
  m->setSkyGradient(gradient);
  // Not part of SkyGradient, so it is set here; a later setSkyGradient leaves the rotation as it
  // is.
  m->setFloat("_Rotation", 0.0f);
  return m;
}

// Overwriting in place keeps each name at most once in the bag, so the first match in findValue is
// the only one.
void Material::setFloat(std::string_view name, float value) {
  if (float* existing = findValue(floats_, name)) {
    *existing = value;
  } else {
    floats_.emplace_back(std::string(name), value);
  }
}

float Material::getFloat(std::string_view name, float fallback) const {
  const float* value = findValue(floats_, name);
  return value != nullptr ? *value : fallback;
}

void Material::setColour(std::string_view name, glm::vec4 value) {
  if (glm::vec4* existing = findValue(colours_, name)) {
    *existing = value;
  } else {
    colours_.emplace_back(std::string(name), value);
  }
}

glm::vec4 Material::getColour(std::string_view name, glm::vec4 fallback) const {
  const glm::vec4* value = findValue(colours_, name);
  return value != nullptr ? *value : fallback;
}

// The bags are separate: one name may be in both, with a float and a colour that don't affect each
// other.
bool Material::hasProperty(std::string_view name) const {
  return findValue(floats_, name) != nullptr || findValue(colours_, name) != nullptr;
}

// Values missing from the bags come from the default gradient, so a material not made with sky()
// still yields a complete day sky. The sun direction comes back as it was stored, without being
// normalised.
SkyGradient Material::skyGradient() const {
  const SkyGradient d;
  return {.zenith = glm::vec3(getColour("_ZenithColor", withW(d.zenith))),
          .horizon = glm::vec3(getColour("_HorizonColor", withW(d.horizon))),
          .ground = glm::vec3(getColour("_GroundColor", withW(d.ground))),
          .sunColour = glm::vec3(getColour("_SunColor", withW(d.sunColour))),
          .sunDirection = glm::vec3(getColour("_SunDirection", withW(d.sunDirection, 0.0f))),
          .sunSizeDegrees = getFloat("_SunSize", d.sunSizeDegrees),
          .cloudCover = getFloat("_CloudCover", d.cloudCover),
          .cloudColour = glm::vec3(getColour("_CloudColor", withW(d.cloudColour))),
          .stars = getFloat("_Stars", d.stars)};
}

void Material::setSkyGradient(const SkyGradient& g) {
  setColour("_ZenithColor", withW(g.zenith));
  setColour("_HorizonColor", withW(g.horizon));
  setColour("_GroundColor", withW(g.ground));
  setColour("_SunColor", withW(g.sunColour));
  setColour("_SunDirection", withW(g.sunDirection, 0.0f));
  setFloat("_SunSize", g.sunSizeDegrees);
  setFloat("_CloudCover", g.cloudCover);
  setColour("_CloudColor", withW(g.cloudColour));
  setFloat("_Stars", g.stars);
}

}  // namespace bl
