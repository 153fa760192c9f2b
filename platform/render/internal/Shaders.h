#pragma once
// Internal: the renderer's GLSL, in the subset shared by GLSL 3.30 core and GLSL ES 3.00 (GlProgram adds the
// version line). Attribute locations are fixed here and in Renderer.cpp.

#include <string_view>

namespace bl::shaders {

// Lit and unlit surfaces. Locations: 0 position, 1 normal, 2-5 the instance's model matrix (columns), 6 a colour
// multiplying the material's and 7 an emission added to it (the merged static meshes' own; constant white and
// black for everything else).
inline constexpr std::string_view kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vWorld;
flat out vec3 vNormal;  // one per face: the look is flat, and nothing is interpolated or renormalised
flat out vec4 vColour;
flat out vec3 vEmission;
out vec3 vShadow;
void main() {
  vColour = aColour;
  vEmission = aEmission.rgb;
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 x = model[0].xyz;
  vec3 y = model[1].xyz;
  vec3 z = model[2].xyz;
  // Cofactor matrix: carries normals through any scale; the sign undoes a mirror.
  mat3 cofactor = mat3(cross(y, z), cross(z, x), cross(x, y));
  float mirror = dot(x, cross(y, z)) < 0.0 ? -1.0 : 1.0;
  vec3 n = normalize(mirror * (cofactor * aNormal));
  vNormal = n;
  vWorld = world.xyz;
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view kSurfaceFragment = R"(
in vec3 vWorld;
flat in vec3 vNormal;
flat in vec4 vColour;
flat in vec3 vEmission;
in vec3 vShadow;
uniform vec4 uBaseColour;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection[2];
uniform vec3 uLightColour[2];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform int uShadows;  // 0 none, 1 one bilinear compare, 4 four of them
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;

float shadowFactor() {
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit;
  if (uShadows == 4) {
    // Four bilinear compares: a soft 4x4 footprint.
    float t = uShadowTexel;
    lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
          texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
    lit *= 0.25;
  } else {
    lit = texture(uShadowMap, p);
  }
  // Fade out towards the edge of the shadowed area instead of ending in a line.
  vec2 edge = abs(p.xy - 0.5) * 2.0;
  return mix(lit, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
}

void main() {
  vec3 colour = uBaseColour.rgb * vColour.rgb;
  if (uLit == 1) {
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
    float up = n.y;
    vec3 ambient = up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
    // Wrapped diffuse: faces turned slightly away still catch some light, so low-poly shapes shade softly.
    float d0 = clamp((dot(n, uLightDirection[0]) + 0.25) / 1.25, 0.0, 1.0);
    // Faces turned from the light are in their own shadow: looking them up in the map (their wrapped light still
    // above zero) only found the map's texels flickering between lit and not, a speckle on their whole face.
    float facing = dot(n, uLightDirection[0]);
    float shadow = uShadows == 0 ? 1.0 : (facing > 0.0 ? shadowFactor() : 0.0);
    float d1 = clamp((dot(n, uLightDirection[1]) + 0.25) / 1.25, 0.0, 1.0);
    vec3 light = uLightColour[0] * d0 * shadow + uLightColour[1] * d1;
    colour *= ambient + light;
  }
  colour += uEmission + vEmission;
  float fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColour = vec4(mix(colour, uFogColour, fog), uBaseColour.a * vColour.a);
}
)";

inline constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

inline constexpr std::string_view kDepthFragment = R"(
void main() {}
)";

// The sky: one triangle over the viewport at the far plane, drawn after the opaque world where nothing else is.
inline constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // Linear in screen space, so it can be interpolated and normalised per pixel.
  vRay = (uInverseViewProjection * vec4(p, 1.0, 1.0)).xyz;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColour;
uniform vec3 uSunDirection;
uniform float uSunCos;
uniform vec3 uCloudColour;
uniform float uCloudCover;
uniform float uStars;
uniform float uRotation;
uniform sampler2D uNoise;  // tileable value noise, mipmapped so that clouds near the horizon do not shimmer
out vec4 fragColour;

float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

void main() {
  vec3 d = normalize(vRay);
  float c = cos(uRotation);
  float s = sin(uRotation);
  d = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
  float h = d.y;
  // Square roots, not pow: the sky covers much of the screen and software GL pays per pixel.
  vec3 colour = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(h)) : mix(uHorizon, uGround, sqrt(min(-h * 4.0, 1.0)));
  if (uStars > 0.0 && h > 0.0) {
    vec2 q = d.xz / (h + 0.35) * 90.0;
    vec2 cell = floor(q);
    float r = hash(cell);
    vec2 centre = cell + 0.25 + 0.5 * vec2(hash(cell + 3.1), hash(cell + 7.7));
    float star = step(0.93, r) * (1.0 - smoothstep(0.02, 0.14, length(q - centre)));
    colour += vec3(star * uStars * (0.5 + 0.5 * hash(cell + 1.3))) * smoothstep(0.0, 0.25, h);
  }
  float sd = dot(d, uSunDirection);
  if (uSunCos < 1.0) {
    float disc = smoothstep(uSunCos - 0.00015, uSunCos + 0.00015, sd);
    float s2 = max(sd, 0.0) * max(sd, 0.0);
    float s8 = s2 * s2 * s2 * s2;
    float glow = s8 * s8 * s8 * 0.35;  // sd^24
    colour += uSunColour * (disc + glow);
  }
  if (uCloudCover > 0.0 && h > 0.0) {
    vec2 p = d.xz / (h + 0.15) * 0.35;
    float n = texture(uNoise, p).r * 0.62 + texture(uNoise, p * 2.7 + 0.37).r * 0.38;
    float cover = smoothstep(1.0 - uCloudCover, 1.25 - uCloudCover, n) * smoothstep(0.0, 0.25, h);
    colour = mix(colour, uCloudColour, cover * 0.9);
  }
  fragColour = vec4(colour, 1.0);
}
)";

// Particles: one quad per particle (location 0 the corner), instanced with 1 position and size, 2 colour,
// 3 streak (velocity times stretch).
inline constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aStreak;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform int uStreaks;
out vec4 vColour;
out vec2 vCorner;
out float vDistance;
void main() {
  vec3 centre = aPositionSize.xyz;
  float size = aPositionSize.w;
  vec3 world;
  if (uStreaks == 1) {
    vec3 toCamera = normalize(uCameraPosition - centre);
    vec3 side = cross(aStreak, toCamera);
    float sideLength = length(side);
    side = sideLength > 1e-5 ? side / sideLength : uCameraRight;
    world = centre + side * (aCorner.x * size) + aStreak * (aCorner.y * 0.5);
  } else {
    world = centre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (size * 0.5);
  }
  vColour = aColour;
  vCorner = aCorner;
  vDistance = length(world - uCameraPosition);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr std::string_view kParticleFragment = R"(
in vec4 vColour;
in vec2 vCorner;
in float vDistance;
uniform int uStreaks;
uniform vec3 uTint;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
  float shape = uStreaks == 1 ? 1.0 - abs(vCorner.x) : 1.0 - smoothstep(0.45, 1.0, length(vCorner));
  float fog = clamp((vDistance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  vec3 colour = mix(vColour.rgb * uTint, uFogColour, fog);
  fragColour = vec4(colour, vColour.a * shape);
}
)";

// The overlay, in window pixels (origin top-left).
inline constexpr std::string_view kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreenSize;
uniform int uFlipV;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = uFlipV == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr std::string_view kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uAlphaTexture;
out vec4 fragColour;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaTexture == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColour = t * vColour;
}
)";

}  // namespace bl::shaders
