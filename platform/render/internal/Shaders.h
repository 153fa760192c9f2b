#pragma once
// Internal: the renderer's GLSL, in the subset shared by GLSL 3.30 core and GLSL ES 3.00 (GlProgram adds the
// version line). Attribute locations are fixed here and in Renderer.cpp.

#include <string_view>

namespace bl::shaders {

// Lit and unlit surfaces, in three spaces. Instanced (the default): 0 position, 1 normal, 2-5 the instance's model
// matrix (columns), 6 a colour multiplying the material's and 7 an emission added to it (white and black for surfaces
// coloured by their material). WORLD_SPACE: positions and normals already in the world (the merged static meshes and
// the moving things merged each frame), so no model matrix. BAKED_LIGHT: world space too, with the light the shader
// would work out taken from 8-11 (StaticLight.h), leaving the vertex a transform and a pass-through; with ONE_SIDED
// too for surfaces whose backs are culled, which pass on the front's light alone.
//
// The look is flat, so the light is worked out per face in the vertex shader and passed on flat (a face's vertices
// all agree): a pixel only adds the sun where the shadow map lets it and mixes in the fog. Software GL pays
// per pixel, and most of the frame's pixels are faces. Built plain, and with SHADOWED and SHADOW_TAPS (1 or 4)
// defined for the surfaces that look the shadow map up.
inline constexpr std::string_view kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#if defined(BAKED_LIGHT)
layout(location = 8) in vec4 aFront;  // rgb the light no shadow touches, a the alpha
layout(location = 9) in vec4 aBack;
layout(location = 10) in vec4 aFrontSun;  // rgb the sun's share, a 1 where the side faces the sun
layout(location = 11) in vec4 aBackSun;
#else
#if !defined(WORLD_SPACE)
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
#endif
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aEmission;
#endif
uniform mat4 uViewProjection;
uniform vec4 uBaseColour;
uniform vec3 uEmission;
uniform int uLit;
uniform int uSunShadowed;  // 1: the view receives shadows, so faces turned from the sun get none of it
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection[2];
uniform vec3 uLightColour[2];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
// Per side (a double-sided face shows its back lit as a face of its own): rgb the light no shadow touches and a the
// alpha, and the sun's share that the shadow map may take away.
flat out vec4 vFront;
#if !defined(ONE_SIDED)
flat out vec4 vBack;
#endif
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
flat out vec3 vFrontSun;
#if !defined(ONE_SIDED)
flat out vec3 vBackSun;
#endif
out vec3 vShadow;
#endif
out vec3 vFromEye;  // the fog's distance is taken per pixel: the ground's faces are far bigger than the fog's ramp

#if !defined(BAKED_LIGHT)
void shade(vec3 n, vec3 colour, vec3 emission, out vec3 steady, out vec3 sun) {
  sun = vec3(0.0);
  if (uLit == 0) {
    steady = colour + emission;
    return;
  }
  float up = n.y;
  vec3 ambient = up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
  // Wrapped diffuse: faces turned slightly away still catch some light, so low-poly shapes shade softly.
  float facing = dot(n, uLightDirection[0]);
  float d0 = clamp((facing + 0.25) / 1.25, 0.0, 1.0);
  float d1 = clamp((dot(n, uLightDirection[1]) + 0.25) / 1.25, 0.0, 1.0);
  steady = colour * (ambient + uLightColour[1] * d1) + emission;
  // Faces turned from the light are in their own shadow: looking them up in the map (their wrapped light still
  // above zero) only found the map's texels flickering between lit and not, a speckle on their whole face.
  sun = uSunShadowed == 1 && facing <= 0.0 ? vec3(0.0) : colour * uLightColour[0] * d0;
}
#endif

void main() {
#if defined(BAKED_LIGHT)
  vec4 world = vec4(aPosition, 1.0);
  vec3 n = aNormal;
  vec3 front = aFront.rgb;
  vec3 back = aBack.rgb;
  float alpha = aFront.a;
  // Where the view has shadows, a side turned from the sun gets none of it (as shade() leaves it).
  vec3 frontSun = uSunShadowed == 1 ? aFrontSun.rgb * aFrontSun.a : aFrontSun.rgb;
  vec3 backSun = uSunShadowed == 1 ? aBackSun.rgb * aBackSun.a : aBackSun.rgb;
#else
#if defined(WORLD_SPACE)
  vec4 world = vec4(aPosition, 1.0);
  vec3 n = aNormal;  // unit length already
#else
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 x = model[0].xyz;
  vec3 y = model[1].xyz;
  vec3 z = model[2].xyz;
  // Cofactor matrix: carries normals through any scale; the sign undoes a mirror.
  mat3 cofactor = mat3(cross(y, z), cross(z, x), cross(x, y));
  float mirror = dot(x, cross(y, z)) < 0.0 ? -1.0 : 1.0;
  vec3 n = normalize(mirror * (cofactor * aNormal));
#endif
  vec3 colour = uBaseColour.rgb * aColour.rgb;
  vec3 emission = uEmission + aEmission.rgb;
  float alpha = uBaseColour.a * aColour.a;
  vec3 front, frontSun, back, backSun;
  shade(n, colour, emission, front, frontSun);
  shade(-n, colour, emission, back, backSun);
#endif
#ifdef SHADOWED
  vFront = vec4(front, alpha);
  vFrontSun = frontSun;
#if !defined(ONE_SIDED)
  vBack = vec4(back, alpha);
  vBackSun = backSun;
#endif
  // Offset along the side the sun is on: only that side can be lit, and a double-sided face's back pushed the
  // other way would sit in its own shadow.
  vec3 lightSide = dot(n, uLightDirection[0]) >= 0.0 ? n : -n;
  vShadow = (uShadowMatrix * vec4(world.xyz + lightSide * uNormalOffset, 1.0)).xyz;
#else
  vFront = vec4(front + frontSun, alpha);
#if !defined(ONE_SIDED)
  vBack = vec4(back + backSun, alpha);
#endif
#endif
  vFromEye = world.xyz - uCameraPosition;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view kSurfaceFragment = R"(
flat in vec4 vFront;
#if !defined(ONE_SIDED)
flat in vec4 vBack;
#endif
in vec3 vFromEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
#ifdef SHADOWED
flat in vec3 vFrontSun;
#if !defined(ONE_SIDED)
flat in vec3 vBackSun;
#endif
in vec3 vShadow;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;

float shadowFactor() {
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 4
  // Four bilinear compares: a soft 4x4 footprint.
  float t = uShadowTexel;
  float lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
              texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
  lit *= 0.25;
#else
  float lit = texture(uShadowMap, p);
#endif
  // Fade out towards the edge of the shadowed area instead of ending in a line.
  vec2 edge = abs(p.xy - 0.5) * 2.0;
  return mix(lit, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
}
#endif
out vec4 fragColour;

void main() {
#if defined(ONE_SIDED)
  vec4 colour = vFront;  // its backs are culled
#else
  vec4 colour = gl_FrontFacing ? vFront : vBack;
#endif
#ifdef SHADOWED
#if defined(ONE_SIDED)
  vec3 sun = vFrontSun;
#else
  vec3 sun = gl_FrontFacing ? vFrontSun : vBackSun;
#endif
  if (sun != vec3(0.0)) colour.rgb += sun * shadowFactor();
#endif
  float fog = clamp((length(vFromEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColour = vec4(mix(colour.rgb, uFogColour, fog), colour.a);
}
)";

// The shadow map's depth: instanced, or with WORLD_SPACE for the merged static meshes.
inline constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
#if !defined(WORLD_SPACE)
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
#endif
uniform mat4 uViewProjection;
void main() {
#if defined(WORLD_SPACE)
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
#else
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
#endif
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
