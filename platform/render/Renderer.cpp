// Renderer: sections
//   GL objects       meshes, merged static batches, colour targets, textures
//   Impl             state kept between frames and per-frame scratch lists (reused, so steady frames allocate nothing)
//   Frame            quality, static rebuild, particles, lights, shadow map, cameras, present, overlay
//   Drawing          the world (static and instanced dynamic surfaces), the sky, transparent surfaces, particles
//   OverlayTarget    textures and the overlay list
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/Skybox.h"
#include "platform/render/Window.h"
#include "platform/render/internal/Frustum.h"
#include "platform/render/internal/GlProgram.h"
#include "platform/render/internal/MipChain.h"
#include "platform/render/internal/MovingBatch.h"
#include "platform/render/internal/Shaders.h"
#include "platform/render/internal/StaticBatcher.h"
#include "platform/render/internal/StaticLight.h"
#include "platform/render/internal/VertexWelder.h"

namespace bl {

namespace {

// ---- GL objects

constexpr GLuint kModelAttribute = 2;  // 2..5, one column each
// Attributes 6 and 7 come per vertex from the merged statics and the moving batch, per instance
// from the instance stream, and elsewhere from the constants that init sets.
constexpr GLuint kColourAttribute = 6;
constexpr GLuint kEmissionAttribute = 7;
constexpr GLuint kLightAttribute = 8;  // 8..11: a merged static vertex's light (VertexLight), when it is worked out

// One dynamic surface in the instance stream: its model matrix, and its material's colours for draws that share a
// call across materials (white and black where the material's own uniforms colour it).
struct Instance {
  glm::mat4 model;
  glm::vec4 colour;
  glm::vec4 emission;
};
// 96 bytes: the matrix takes 64 and the two colours 16 each.
constexpr GLsizei kInstanceBytes = sizeof(Instance);

// With a buffer bound, GL reads its pointer parameters as byte offsets into that buffer.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A mesh's copy on the GPU. The weak owner keeps no mesh alive: gpuMesh uses it to notice that an
// address now belongs to another mesh, and sweep to free the copy once the mesh is gone.
struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
};

// One merged piece of the static world, with what culling, relighting and describeMainView need of
// it on the CPU. rebuildStaticBatches replaces the whole set at once. Copying one copies the GL
// names too, so the buffers must be deleted through one of the copies alone.
struct GpuBatch {
  std::shared_ptr<Material> material;
  std::uint32_t layers = 0;
  bool castShadows = true;
  Bounds bounds;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  // The index runs (StaticBatcher.h): near-only, every distance, far-only.
  GLsizei nearOnlyCount = 0;
  GLsizei sharedCount = 0;
  GLsizei farOnlyCount = 0;
  std::vector<BakedMaterial> baked;
  std::vector<StaticSource> sources;
  // Opaque batches carry their light too (StaticLight.h), in a buffer of its own, worked out again from `vertices`
  // when the scene's light changes; transparent ones (drawn with their own material's colours) are lit by the shader.
  GLuint lightVbo = 0;
  std::vector<StaticVertex> vertices;

  // The indices a view draws: near draws the near-only and shared runs, far the shared and far-only ones.
  std::pair<GLsizei, GLsizei> range(bool near) const {
    // Pairs of first index and count. The shared run lies in the middle so that either choice is
    // one contiguous draw: with runs of 300, 900 and 60 indices, near gives (0, 1200) and far
    // gives (300, 960).
    return near ? std::pair(0, nearOnlyCount + sharedCount) : std::pair(nearOnlyCount, sharedCount + farOnlyCount);
  }
};

// The names are zeroed afterwards, so a second call on the same variables deletes nothing.
void deleteVertexObjects(GLuint& vao, GLuint& vbo, GLuint& ibo) {
  if (vao != 0) glDeleteVertexArrays(1, &vao);
  if (vbo != 0) glDeleteBuffers(1, &vbo);
  if (ibo != 0) glDeleteBuffers(1, &ibo);
  vao = vbo = ibo = 0;
}

// A new vertex array with its vertex and index buffers filled; it is left bound for the caller's attributes.
template <class Vertex>
void uploadIndexed(GLuint& vao, GLuint& vbo, GLuint& ibo, const std::vector<Vertex>& vertices,
                   const std::vector<std::uint32_t>& indices) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  // The vertex array must be bound before the index buffer, because it records the index buffer
  // binding. It does not record GL_ARRAY_BUFFER; that stays bound so that the caller's attribute
  // pointers pick up this vertex buffer.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
}

// Position and normal at 0 and 1; the model matrix columns come from the instance stream or constant attributes.
void uploadSurface(GLuint& vao, GLuint& vbo, GLuint& ibo, const std::vector<MeshVertex>& vertices,
                   const std::vector<std::uint32_t>& indices) {
  uploadIndexed(vao, vbo, ibo, vertices, indices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, normal)));
  // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
  // arrays stay disabled here; bindInstances enables them and points them into the stream just
  // before a draw.
  for (GLuint i = 0; i < 4; ++i) glVertexAttribDivisor(kModelAttribute + i, 1);
  glVertexAttribDivisor(kColourAttribute, 1);
  glVertexAttribDivisor(kEmissionAttribute, 1);
  glBindVertexArray(0);
}

// Points a mesh's instance attributes at the stream from instance `first` on.
void bindInstances(GLuint instanceVbo, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Moving the pointers does the work of a base instance: for first = 3 the base is 3 * 96 = 288,
  // so the colour is read from byte 352 and the emission from 368. The mesh's vertex array must be
  // bound already, since it stores the pointers.
  const std::size_t base = first * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kModelAttribute + c);
    // A matrix attribute takes four locations, one per column, each 16 bytes after the last.
    glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                          byteOffset(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
  }
  glEnableVertexAttribArray(kColourAttribute);
  glVertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                        byteOffset(base + offsetof(Instance, colour)));
  glEnableVertexAttribArray(kEmissionAttribute);
  glVertexAttribPointer(kEmissionAttribute, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                        byteOffset(base + offsetof(Instance, emission)));
}

// The merged static meshes: world-space positions and normals, and their materials' colours (6) and emission (7);
// with a light buffer, its VertexLight per vertex at 8-11 (filled by the caller).
void uploadStatic(GLuint& vao, GLuint& vbo, GLuint& ibo, GLuint* lightVbo, const std::vector<StaticVertex>& vertices,
                  const std::vector<std::uint32_t>& indices) {
  uploadIndexed(vao, vbo, ibo, vertices, indices);
  const auto stride = static_cast<GLsizei>(sizeof(StaticVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(StaticVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(StaticVertex, normal)));
  glEnableVertexAttribArray(kColourAttribute);
  // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0; lightBatch divides by 255
  // to get the same colours on the CPU.
  glVertexAttribPointer(kColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        byteOffset(offsetof(StaticVertex, colour)));
  glEnableVertexAttribArray(kEmissionAttribute);
  glVertexAttribPointer(kEmissionAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        byteOffset(offsetof(StaticVertex, emission)));
  // The light has a buffer of its own so that a change of light rewrites that alone and leaves
  // positions and indices where they are. It is only given its size here; lightBatch must fill it
  // before the batch is drawn with its baked light.
  if (lightVbo != nullptr) {
    glGenBuffers(1, lightVbo);
    glBindBuffer(GL_ARRAY_BUFFER, *lightVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(VertexLight)), nullptr,
                 GL_STATIC_DRAW);
    const auto lightStride = static_cast<GLsizei>(sizeof(VertexLight));
    for (GLuint i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(kLightAttribute + i);
      glVertexAttribPointer(kLightAttribute + i, 4, GL_FLOAT, GL_FALSE, lightStride, byteOffset(i * sizeof(glm::vec4)));
    }
  }
  glBindVertexArray(0);
}

// An FBO with a colour image (a texture, or a multisampled renderbuffer) and a depth renderbuffer.
struct ColourTarget {
  // Zero stands for "not made" in each GL name, and callers test fbo to learn whether the target
  // can be drawn into.
  GLuint fbo = 0;
  GLuint colourTexture = 0;
  GLuint colourBuffer = 0;
  GLuint depthBuffer = 0;
  glm::ivec2 size{0};
  int samples = 0;

  // Resets size and samples as well, so that a comparison with the wanted size fails afterwards
  // and the target is made again.
  void destroy() {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (colourTexture != 0) glDeleteTextures(1, &colourTexture);
    if (colourBuffer != 0) glDeleteRenderbuffers(1, &colourBuffer);
    if (depthBuffer != 0) glDeleteRenderbuffers(1, &depthBuffer);
    *this = {};
  }

  // Replaces whatever the target held. With samples the colour goes into a renderbuffer, which
  // shaders cannot sample and present has to resolve; without, into a texture that the overlay can
  // show. Framebuffer 0 is bound on return, so the caller must bind its own target before drawing.
  bool make(glm::ivec2 newSize, int newSamples, bool withDepth) {
    destroy();
    size = newSize;
    samples = newSamples;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples > 0) {
      glGenRenderbuffers(1, &colourBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    } else {
      glGenTextures(1, &colourTexture);
      glBindTexture(GL_TEXTURE_2D, colourTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // GL's default minifying filter expects mipmaps; this texture has one level and would count
      // as incomplete with it.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    }
    if (withDepth) {
      glGenRenderbuffers(1, &depthBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
      // All attachments of a framebuffer need the same number of samples, so the depth buffer
      // follows the colour.
      if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
      } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
      }
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // Logged before destroy, which clears the size and the sample count.
      log::error("render: a {}x{} target with {} samples is incomplete", size.x, size.y, samples);
      destroy();
    }
    return complete;
  }
};

// The GL side of a RenderTexture, kept under its id. version is the texture's version when the
// target was made; a different one means that the size has changed. Until drawn is set, the
// overlay shows white in its place and readRenderTexture returns an empty image.
struct RenderTextureTarget {
  std::weak_ptr<RenderTexture> owner;
  ColourTarget target;
  std::uint32_t version = 0;
  bool drawn = false;
};

struct OverlayTexture {
  GLuint texture = 0;
  int channels = 4;
  glm::ivec2 size{0};
};

struct SurfaceUniforms {
  GLint viewProjection, shadowMatrix, normalOffset, baseColour, emission, lit, sunShadowed, cameraPosition,
      lightDirection, lightColour, ambientSky, ambientEquator, ambientGround, fogColour, fogRange, shadowTexel,
      shadowMap;
};

// The surface program in one of its variants: a space (Shaders.h) times plain or looking the shadow map up with one
// or four taps.
struct SurfaceProgram {
  gl::Program program;
  SurfaceUniforms u{};
  bool failed = false;
  bool ready = false;         // built and its uniforms looked up
  // Uniforms stay in a program when another is used, so each program needs them once per view.
  // Serials start at 1, because useSurface counts up first, so 0 marks a program that no view has
  // set.
  std::uint64_t viewSet = 0;  // the view whose uniforms it holds (Impl::viewSerial)
};
enum SurfaceVariant { kPlain = 0, kShadowOneTap = 1, kShadowFourTaps = 2 };
// A program's place in Impl::surfaces is space * kSurfaceVariants + variant: kBakedLight with four
// taps sits at 2 * 3 + 2 = 8. The order of both enums and the size of the array belong together.
enum SurfaceSpace { kInstanced = 0, kWorld = 1, kBakedLight = 2, kBakedOneSided = 3 };
constexpr int kSurfaceVariants = 3;
struct SkyUniforms {
  GLint inverseViewProjection, zenith, horizon, ground, sunColour, sunDirection, sunCos, cloudColour, cloudCover, stars,
      rotation, noise;
};
struct ParticleUniforms {
  GLint viewProjection, cameraPosition, cameraRight, cameraUp, streaks, tint, fogColour, fogRange;
};
struct OverlayUniforms {
  GLint screenSize, flipV, texture, alphaTexture;
};

// One submesh of one dynamic renderer in the current view. gpu points into Impl::meshes, an
// unordered_map whose entries stay put when others are added; sweep, which erases entries, runs
// after the frame's drawing.
struct DrawItem {
  GpuMesh* gpu;
  const Mesh* mesh;
  Material* material;
  std::uint32_t submesh;
  std::uint32_t instance;  // index into the frame's matrices
  float distance;
};

// A transparent surface waiting to be drawn far to near: a static batch, or a dynamic item.
struct TransparentDraw {
  // Measured from the eye to the centre of the batch's box or of the renderer's sphere. When batch
  // is null, item is an index into Impl::items and, equally, into the instance stream.
  float distance;
  const GpuBatch* batch;
  std::uint32_t item;
};

struct ParticleInstance {
  // Position in xyz, size in w. The streak is the velocity times the system's stretch.
  glm::vec4 positionSize;
  glm::vec4 colour;
  glm::vec3 streak;
};

// What of the world a view draws: everything, or the static batches or the dynamic renderers alone (a map over its
// cached image of the statics).
enum class DrawSet { All, Static, Dynamic };

// Texels per side of a camera's cached image, unless the driver's largest texture is smaller.
constexpr int kStaticCacheSize = 2048;

// Everything drawWorld needs to know of a viewpoint. The shadow map passes detailMeters 0, which
// no distance is below, so it takes the far runs; a cached map image passes 1e30 and takes the
// near ones.
struct View {
  glm::mat4 viewProjection;
  glm::vec3 eye;
  float farClip;  // nothing whose box is farther from the eye is drawn
  std::uint32_t mask;
  bool shadowPass;
  float detailMeters;  // static cells nearer than this draw their near detail (StaticDetail), the rest far
  DrawSet set = DrawSet::All;
};

// Zero when the point is inside. For a box from 0 to 10 on each axis and the point (13, 5, 14),
// the gaps are (3, 0, 4) and the distance is 5.
float distanceToBox(const glm::vec3& p, const Bounds& b) {
  const glm::vec3 d = glm::max(glm::max(b.min - p, p - b.max), glm::vec3(0.0f));
  return glm::length(d);
}

// Opaque surfaces of one mesh share an instanced call across materials of one kind (their colours ride in the
// instance stream); the shadow map needs only the mesh. Transparent ones draw one by one, far to near.
int kindRank(const Material& m) {
  // Packs shader, sidedness and depth offset into one number. The clamped offset fills 0..63, so
  // it cannot spill into the rest: shader value 1, one-sided, offset 2 gives (1 * 2 + 0) * 64 + 33
  // = 161. Offsets outside -31..32 share a rank with the nearest one inside.
  return (static_cast<int>(m.shader()) * 2 + (m.doubleSided ? 1 : 0)) * 64 + std::clamp(m.depthOffset, -31, 32) + 31;
}

bool lit(const Material& m) { return m.shader() == MaterialShader::Lit; }

// Two items can share an instanced draw when they use the same triangles. In colour their
// materials must also be of one kind, because sidedness and depth offset are GL state set once per
// draw.
bool sameGroup(const DrawItem& a, const DrawItem& b, bool shadowPass) {
  if (a.mesh != b.mesh || a.submesh != b.submesh) return false;
  return shadowPass || kindRank(*a.material) == kindRank(*b.material);
}

constexpr int kNoiseSize = 128;

// Added to the radius of the shadowed area when casters are gathered: at 60 m of shadow distance
// the radius is 36 m, and batches up to 76 m from the centre are drawn.
constexpr float kShadowCasterMarginMeters = 40.0f;
// A static batch no taller than this (flat ground, roads, kerbs) throws no shadow worth its triangles.
constexpr float kFlatCasterMeters = 0.35f;

// Whether a static batch draws into the shadow map: not marks lying on other surfaces (a depth offset), nor flat
// batches; what they cast falls on themselves or within a kerb's height of them.
bool castsShadow(const GpuBatch& batch) {
  return batch.castShadows && batch.material->depthOffset == 0 &&
         batch.bounds.max.y - batch.bounds.min.y > kFlatCasterMeters;
}

// Tileable value noise: a lattice of `cells` random values per side, smoothly interpolated. Looking it up costs the
// sky far less than hashing per pixel.
std::vector<std::uint8_t> valueNoise(int size, int cells, std::uint32_t seed) {
  // A xorshift generator fills the lattice; its top 24 bits divided by 2^24 give values from 0 up
  // to, but not including, 1. The seed must not be 0, which the shifts would leave at 0 for good.
  std::vector<float> lattice(static_cast<std::size_t>(cells * cells));
  for (float& v : lattice) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    v = static_cast<float>(seed >> 8) / 16777216.0f;
  }
  // Wraps in both directions, negative coordinates included. Cell 8 of 8 is cell 0 again, which is
  // what makes the right and bottom edges continue into the left and top ones.
  const auto at = [&](int x, int y) {
    return lattice[static_cast<std::size_t>(((y % cells + cells) % cells) * cells + (x % cells + cells) % cells)];
  };
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Pixel to lattice: with 128 pixels and 8 cells, x = 20 lies at 1.25, so between cells 1 and
      // 2 a quarter of the way. The smoothing below turns 0.25 into 0.0625 * 2.5 = 0.156, which
      // flattens the slope at the lattice points and hides the grid.
      const float fx = static_cast<float>(x) * static_cast<float>(cells) / static_cast<float>(size);
      const float fy = static_cast<float>(y) * static_cast<float>(cells) / static_cast<float>(size);
      const int ix = static_cast<int>(fx);
      const int iy = static_cast<int>(fy);
      float tx = fx - static_cast<float>(ix);
      float ty = fy - static_cast<float>(iy);
      tx = tx * tx * (3.0f - 2.0f * tx);
      ty = ty * ty * (3.0f - 2.0f * ty);
      const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
      const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
      out[static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>((top + (bottom - top) * ty) * 255.0f);
    }
  }
  return out;
}

// Returns 0 when neither extension gives a positive figure; init then leaves the driver's value
// unset and RenderWorld answers with its default.
int queryGraphicsMemoryMB() {
  // Total dedicated memory in KiB, where the driver says it.
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    GLint kib = 0;
    glGetIntegerv(0x9047, &kib);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
    if (kib > 0) return kib / 1024;
  }
  if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
    GLint info[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, info);  // free, the best this extension offers
    if (info[0] > 0) return info[0] / 1024;
  }
  return 0;
}

}  // namespace

// ---- Impl

struct Renderer::Impl {
  // Makes no GL call; init does that, so that a failure can be returned as a Status.
  Impl(Window& w, RenderWorld& rw) : window(w), world(rw) {}
  ~Impl();

  Status init();
  void frame(Engine& engine);

  // Frame steps.
  void applyQuality(const QualitySettings& quality);
  void rebuildStaticBatches();
  SceneLight sceneLight() const;
  // Works the merged statics' light out again once the scene's has changed and then held for a frame.
  void updateStaticLight();
  void lightBatch(const GpuBatch& batch, const SceneLight& light);
  bool bakedColoursChanged() const;
  void simulateParticles(float seconds, const QualitySettings& quality);
  void chooseLights();
  void renderShadowMap(const QualitySettings& quality);
  void renderCamera(Camera& camera, const QualitySettings& quality);
  void present();
  void drawOverlay();
  void sweep();

  // Drawing.
  GpuMesh* gpuMesh(const std::shared_ptr<const Mesh>& mesh);
  // Fills items, matrices and instanceData for one view and uploads the instance stream. The next
  // view overwrites all of it.
  void collectDynamic(const View& view, const Frustum& frustum);
  // Called twice per colour view, opaque first: the call with withTransparent set reuses the items
  // that the opaque call collected.
  void drawWorld(const View& view, const Frustum& frustum, bool withTransparent);
  // ownColours false: white and no emission in the uniforms, for draws whose colours come per vertex or instance.
  void setMaterial(const Material& material, bool ownColours = true);
  void drawSky(const Material& sky, const glm::mat4& view, const glm::mat4& projection);
  void drawParticles(const View& view, const Camera& camera);
  void countDraw(std::size_t triangles);
  ColourTarget* renderTextureTarget(const std::shared_ptr<RenderTexture>& texture);
  void useSurface(const glm::mat4& viewProjection, const glm::vec3& eye, bool shadows, const QualitySettings& quality);
  bool surfaceReady(SurfaceSpace space, SurfaceVariant variant);
  // Makes the space's plain or shadow-looking program current (the latter only where the view has shadows), with
  // the view's uniforms; false when it cannot be built.
  bool selectSurface(SurfaceSpace space, bool shadowLookup);
  // Whether any of a box falls inside the shadow map's square (outside it a lookup finds full light).
  bool shadowReaches(const Bounds& box) const;

  // A camera's image of the static world (CameraSettings::cachedStatics).
  struct StaticCache {
    Handle<Camera> camera;
    ColourTarget target;
    glm::mat4 view{1.0f};   // the camera's view when it was made
    float halfSide = 0.0f;  // metres
    std::array<float, 24> look{};
    bool baked = false;
  };
  // Made again when the view leaves it or what it shows changes; null when no image can be made.
  StaticCache* staticCacheFor(Camera& camera, const glm::ivec4& rect, const QualitySettings& quality);
  void drawStaticCache(const StaticCache& cache, const Camera& camera, const glm::ivec4& rect, float aspect);
  // What moves, merged into a few draws (internal/MovingBatch.h). Over a map's image: the opaque runs, then the
  // transparent ones of the same frame; other colour views merge the opaque ones alone.
  void drawMoving(const View& view, const Frustum& frustum, bool withTransparent);
  void uploadMoving();
  void drawMovingRuns(std::size_t first, std::size_t end, bool withTransparent);
  render_detail::MovingBatch moving;
  // Where the opaque runs end and the transparent ones begin in `moving`, as drawMoving left it
  // for its second call.
  std::size_t movingOpaqueRuns = 0;
  GLuint movingVao = 0, movingVbo = 0;
  // In bytes, like the other capacities below. Buffers grow by at least doubling and do not
  // shrink, so a steady scene stops reallocating to a larger size.
  std::size_t movingCapacity = 0;

  Window& window;
  RenderWorld& world;
  int maxSamples = 0;

  std::array<SurfaceProgram, 4 * kSurfaceVariants> surfaces;  // by space, then variant
  SurfaceProgram* activeSurface = nullptr;                    // the one in use, null after another program was
  // What the surface programs take per view (useSurface); each program is given it when first used in the view.
  struct ViewUniforms {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    bool shadows = false;  // the view receives shadows
    SurfaceVariant lookup = kPlain;
    SceneLight light;
    glm::vec3 fogColour{0.0f};
    glm::vec2 fogRange{1e30f, 0.0f};
  } viewUniforms;
  // Raised by useSurface for each view. A program whose viewSet differs still holds the uniforms
  // of an earlier view.
  std::uint64_t viewSerial = 0;
  // The shadow map's depth programs: instanced (kInstanced) and for the merged statics (kWorld).
  std::array<gl::Program, 2> depth;
  std::array<GLint, 2> depthViewProjection{-1, -1};
  gl::Program sky, particles, overlayProgram;
  SkyUniforms ku{};
  ParticleUniforms pu{};
  OverlayUniforms ou{};
  // The shadow and particle programs are built on their first use: a menu without either never compiles them.
  bool depthFailed = false, particlesFailed = false;
  bool depthReady();
  bool particlesReady();

  GLuint instanceVbo = 0;
  std::size_t instanceCapacity = 0;
  // Has no attributes: the sky's three vertices need none, but the core profile refuses to draw
  // without a vertex array bound.
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleQuadVbo = 0, particleIbo = 0, particleInstanceVbo = 0;
  std::size_t particleCapacity = 0;
  GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
  std::size_t overlayVertexCapacity = 0, overlayIndexCapacity = 0;

  // Keyed by address, which a later mesh may be given again; the owner inside each entry tells the
  // two apart.
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::vector<GpuBatch> batches;
  // The staticVersion the batches were built from. RenderWorld starts at 1, so the 0 here makes
  // the first frame build them.
  std::uint64_t batchVersion = 0;
  SceneLight bakedLight;          // what the batches' light buffers hold
  SceneLight previousLight;       // the scene's light last frame
  bool staticLightBaked = false;  // this frame's light is the baked one: the batches draw with kBakedLight
  std::vector<VertexLight> lightScratch;

  ColourTarget sceneTarget;    // drawn into (multisampled when anti-aliasing)
  ColourTarget resolveTarget;  // single-sampled copy of a multisampled sceneTarget
  bool sceneDrawn = false;
  // At full resolution without anti-aliasing the world is drawn straight into the window: no image of its own to
  // fill and copy over, and (in software GL) no wait for it to be finished before the copy.
  bool worldInWindow = false;
  bool windowHasDepth = false;
  GLuint worldFbo() const { return worldInWindow ? 0 : sceneTarget.fbo; }
  glm::ivec2 worldSize() const { return worldInWindow ? window.drawableSize() : sceneTarget.size; }

  GLuint shadowFbo = 0, shadowTexture = 0;
  // Texels per side of the shadow map that exists now; 0 means that there is none.
  int shadowSize = 0;
  bool shadowValid = false;
  glm::mat4 shadowMatrix{1.0f};
  float shadowTexel = 0.0f;
  float shadowNormalOffset = 0.0f;

  std::unordered_map<TextureId, RenderTextureTarget> renderTargets;
  std::vector<StaticCache> staticCaches;
  GLuint mapQuadVao = 0, mapQuadVbo = 0, mapQuadIbo = 0;
  int maxTextureSize = 2048;
  std::unordered_map<TextureId, OverlayTexture> textures;
  // Starts at 1 because a draw with texture 0 means "no texture" to drawOverlay.
  TextureId nextTexture = 1;
  GLuint whiteTexture = 0;
  GLuint noiseTexture = 0;
  OverlayList overlay;

  FrameStats stats;
  // The main camera's last view, for describeMainView.
  std::optional<View> mainView;
  // Where countDraw adds up: the current camera's entry, or the shadow pass's own counters. Null
  // between views, when draws are not counted.
  CameraFrameStats* cameraStats = nullptr;
  std::uint64_t frameNumber = 0;

  // Per frame.
  const SceneEnvironment* environment = nullptr;
  // The camera the shadow map is fitted to, and the one camera that receives shadows.
  const Camera* shadowCamera = nullptr;
  const Light* shadowLight = nullptr;
  glm::vec3 lightDirection[2]{};
  glm::vec3 lightColour[2]{};
  glm::vec3 fogColour{0.0f};
  glm::vec2 fogRange{1e30f, 0.0f};
  std::vector<Camera*> cameraOrder;
  std::vector<DrawItem> items;
  // One per visible renderer, while instanceData has one entry per item. A renderer with three
  // submeshes has one matrix here and up to three instances.
  std::vector<glm::mat4> matrices;
  std::vector<Instance> instanceData;
  std::vector<TransparentDraw> transparent;
  // Sort key and index into batches.
  std::vector<std::pair<float, std::uint32_t>> batchOrder;
  std::vector<ParticleInstance> particleData;
};

// Needs the GL context still current. Names of 0 are ignored by the buffer and vertex array
// deletes, so the grouped arrays are passed without a check.
Renderer::Impl::~Impl() {
  for (auto& [mesh, gpu] : meshes) deleteVertexObjects(gpu.vao, gpu.vbo, gpu.ibo);
  for (GpuBatch& batch : batches) {
    deleteVertexObjects(batch.vao, batch.vbo, batch.ibo);
    if (batch.lightVbo != 0) glDeleteBuffers(1, &batch.lightVbo);
  }
  for (auto& [id, target] : renderTargets) target.target.destroy();
  for (auto& [id, texture] : textures) glDeleteTextures(1, &texture.texture);
  sceneTarget.destroy();
  resolveTarget.destroy();
  for (StaticCache& cache : staticCaches) cache.target.destroy();
  GLuint quadBuffers[] = {mapQuadVbo, mapQuadIbo, movingVbo};
  glDeleteBuffers(3, quadBuffers);
  GLuint quadArrays[] = {mapQuadVao, movingVao};
  glDeleteVertexArrays(2, quadArrays);
  if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
  if (whiteTexture != 0) glDeleteTextures(1, &whiteTexture);
  if (noiseTexture != 0) glDeleteTextures(1, &noiseTexture);
  GLuint buffers[] = {instanceVbo, particleQuadVbo, particleIbo, particleInstanceVbo, overlayVbo, overlayIbo};
  glDeleteBuffers(6, buffers);
  GLuint arrays[] = {emptyVao, particleVao, overlayVao};
  glDeleteVertexArrays(3, arrays);
}

// Builds what a plain frame cannot do without, and fails if any of it does not compile: one
// surface program, the sky and the overlay. The other surface variants and the shadow and particle
// programs are built when first needed, where a failure costs that effect and not the start.
Status Renderer::Impl::init() {
  auto build = [](gl::Program& out, std::string_view name, std::string_view vs, std::string_view fs) -> Status {
    auto program = gl::Program::build(name, vs, fs);
    if (!program) return fail(program.error());
    out = std::move(program).value();
    return {};
  };
  if (Status s = build(surfaces[kPlain].program, "surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment); !s) {
    return s;
  }
  // The program is there already, so this only looks up its uniforms and marks it ready.
  surfaceReady(kInstanced, kPlain);
  if (Status s = build(sky, "sky", shaders::kSkyVertex, shaders::kSkyFragment); !s) return s;
  if (Status s = build(overlayProgram, "overlay", shaders::kOverlayVertex, shaders::kOverlayFragment); !s) return s;

  const auto u = [](const gl::Program& p, const char* name) { return p.uniform(name); };
  ku = {u(sky, "uInverseViewProjection"),
        u(sky, "uZenith"),
        u(sky, "uHorizon"),
        u(sky, "uGround"),
        u(sky, "uSunColour"),
        u(sky, "uSunDirection"),
        u(sky, "uSunCos"),
        u(sky, "uCloudColour"),
        u(sky, "uCloudCover"),
        u(sky, "uStars"),
        u(sky, "uRotation"),
        u(sky, "uNoise")};
  ou = {u(overlayProgram, "uScreenSize"), u(overlayProgram, "uFlipV"), u(overlayProgram, "uTexture"),
        u(overlayProgram, "uAlphaTexture")};

  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  GLint depthBits = 0;
  // The question is about the window's own framebuffer, so that one has to be bound. With 16 or
  // more bits of depth there, applyQuality may draw the world straight into the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  windowHasDepth = depthBits >= 16;
  // What surfaces without their own colours and emission per vertex (everything but the merged statics) read.
  glVertexAttrib4f(kColourAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib4f(kEmissionAttribute, 0.0f, 0.0f, 0.0f, 0.0f);
  glGenBuffers(1, &instanceVbo);
  glGenVertexArrays(1, &emptyVao);

  // Particles: a unit quad, instanced.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  // Two triangles over the four corners above, 16-bit indices: drawParticles must draw six of
  // GL_UNSIGNED_SHORT.
  const std::uint16_t quad[] = {0, 2, 1, 0, 3, 2};
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleQuadVbo);
  glGenBuffers(1, &particleIbo);
  glGenBuffers(1, &particleInstanceVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  // Attribute pointers take the buffer bound when they are set. From here on that is the instance
  // buffer, so attributes 1 to 3 read one ParticleInstance per quad while attribute 0 keeps
  // reading corners.
  glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(ParticleInstance, positionSize)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(ParticleInstance, colour)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(ParticleInstance, streak)));
  glVertexAttribDivisor(3, 1);

  // Overlay vertices as the contract lays them out.
  glGenVertexArrays(1, &overlayVao);
  glGenBuffers(1, &overlayVbo);
  glGenBuffers(1, &overlayIbo);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  // The vertex array remembers this index buffer. drawOverlay later refills the same buffers, and
  // the layout set here stays valid, because it refers to their names and not to their storage.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
  const auto ostride = static_cast<GLsizei>(sizeof(OverlayVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ostride, byteOffset(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ostride, byteOffset(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ostride, byteOffset(offsetof(OverlayVertex, colour)));
  glBindVertexArray(0);

  // The quad that shows a map's cached image of the statics.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  const std::uint32_t quadIndices[] = {0, 1, 2, 0, 2, 3};
  glGenVertexArrays(1, &mapQuadVao);
  glGenBuffers(1, &mapQuadVbo);
  glGenBuffers(1, &mapQuadIbo);
  glBindVertexArray(mapQuadVao);
  glBindBuffer(GL_ARRAY_BUFFER, mapQuadVbo);
  // Room for four vertices, rewritten by drawStaticCache whenever a map moves its window over the
  // image.
  glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(OverlayVertex), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mapQuadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ostride, byteOffset(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ostride, byteOffset(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ostride, byteOffset(offsetof(OverlayVertex, colour)));
  glBindVertexArray(0);

  // The moving things: world-space triangles with their colours, drawn in world space (kWorld).
  glGenVertexArrays(1, &movingVao);
  glGenBuffers(1, &movingVbo);
  glBindVertexArray(movingVao);
  glBindBuffer(GL_ARRAY_BUFFER, movingVbo);
  {
    using render_detail::MovingVertex;
    const auto mstride = static_cast<GLsizei>(sizeof(MovingVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, mstride, byteOffset(offsetof(MovingVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, mstride, byteOffset(offsetof(MovingVertex, normal)));
    glEnableVertexAttribArray(kColourAttribute);
    glVertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, mstride, byteOffset(offsetof(MovingVertex, colour)));
    glEnableVertexAttribArray(kEmissionAttribute);
    glVertexAttribPointer(kEmissionAttribute, 4, GL_FLOAT, GL_FALSE, mstride,
                          byteOffset(offsetof(MovingVertex, emission)));
  }
  glBindVertexArray(0);

  // One white texel for overlay draws that name no texture, an unknown one, or a render texture no
  // camera has drawn into.
  const std::uint8_t white[] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &noiseTexture);
  glBindTexture(GL_TEXTURE_2D, noiseTexture);
  // GL expects rows to start at multiples of 4 bytes. One-byte texels break that in the last
  // levels of the chain, whose rows are 2 bytes and 1 byte long. The default is put back after the
  // loop.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The chain is made here: the driver's glGenerateMipmap would compile shaders before the first frame.
  const auto chain = render_detail::mipChain(valueNoise(kNoiseSize, 8, 0x5eed1234u), kNoiseSize);
  for (std::size_t mip = 0; mip < chain.size(); ++mip) {
    // 128, 64, 32 and so on down to 1. The mipmapped filter below needs every level to be present.
    const int side = kNoiseSize >> mip;
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(mip), GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE,
                 chain[mip].data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeats without a seam, because valueNoise wraps its lattice at the edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

  // A figure set by hand wins, so the driver is not even asked.
  if (!world.graphicsMemoryIsExplicit()) {
    if (const int mb = queryGraphicsMemoryMB(); mb > 0) world.setDriverGraphicsMemoryMB(mb);
  }
  log::info("render: graphics memory {} MB{}", world.graphicsMemoryMB(),
            world.graphicsMemoryIsExplicit() ? " (set)" : "");
  // One flag covers all the calls since the last check: it says that something failed, not which
  // step.
  if (glGetError() != GL_NO_ERROR) return fail("render: GL objects could not be made");
  return {};
}

// ---- Frame

void Renderer::Impl::frame(Engine& engine) {
  ++frameNumber;
  // Taken once, so that all steps of the frame work with the same settings even if game code
  // changes the level in between.
  const QualitySettings quality = world.quality();
  applyQuality(quality);
  environment = world.environment();
  // Has to come before the statics: both the rebuild and updateStaticLight bake the lights that
  // are chosen here, together with the environment fetched above.
  chooseLights();
  // Reset ahead of the other figures, because the two static steps that follow count into it.
  stats.staticBatchesRelit = 0;
  // Either the set of static renderers has changed or a material was recoloured. Both mean merging
  // everything again, since the colours are stored in the merged vertices.
  if (batchVersion != world.staticVersion() || bakedColoursChanged()) rebuildStaticBatches();
  updateStaticLight();
  // Once per frame and not per camera; each camera later draws the same particles.
  simulateParticles(engine.time().deltaTime(), quality);

  stats.cameras.clear();
  stats.shadowDrawCalls = 0;
  stats.shadowTriangles = 0;
  stats.overlayDrawCalls = 0;
  stats.overlayTriangles = 0;
  stats.mainCameraDrawCalls = 0;
  stats.staticBatches = static_cast<int>(batches.size());
  stats.worldImageSize = worldSize();
  stats.worldInWindow = worldInWindow;
  stats.antiAliasingSamples = worldInWindow ? 0 : sceneTarget.samples;
  stats.shadowMapSize = shadowSize;

  cameraOrder.clear();
  for (const Handle<Camera>& handle : world.cameras()) {
    if (Camera* camera = handle.get(); camera != nullptr && camera->isActiveAndEnabled()) cameraOrder.push_back(camera);
  }
  // Registration order breaks ties, and std::sort is not stable: compare the index too.
  std::sort(cameraOrder.begin(), cameraOrder.end(), [&](const Camera* a, const Camera* b) {
    // Lower depth draws first, so a camera of higher depth lands on top of it.
    if (a->settings().depth != b->settings().depth) return a->settings().depth < b->settings().depth;
    const auto& list = world.cameras();
    const auto ia = std::find(list.begin(), list.end(), Handle<Camera>(const_cast<Camera*>(a)));
    const auto ib = std::find(list.begin(), list.end(), Handle<Camera>(const_cast<Camera*>(b)));
    return ia < ib;
  });

  // Without a main camera, the shadows go to the first camera in drawing order that draws to the
  // window and not into a texture.
  shadowCamera = world.mainCamera();
  if (shadowCamera == nullptr) {
    for (const Camera* camera : cameraOrder) {
      if (!camera->settings().target) {
        shadowCamera = camera;
        break;
      }
    }
  }
  // Done before the world's target is bound and cleared, since it binds a framebuffer and a
  // viewport of its own.
  renderShadowMap(quality);

  // The whole target is cleared once here; each camera then clears just its own rectangle. What no
  // camera covers stays black.
  glBindFramebuffer(GL_FRAMEBUFFER, worldFbo());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, worldSize().x, worldSize().y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  sceneDrawn = false;
  for (Camera* camera : cameraOrder) renderCamera(*camera, quality);
  const Camera* main = world.mainCamera();
  for (const CameraFrameStats& s : stats.cameras) {
    // Without a main camera the first camera drawn stands for it in the figures.
    if (s.camera.get() == main || (main == nullptr && &s == &stats.cameras.front())) {
      stats.mainCameraDrawCalls = s.drawCalls;
      break;
    }
  }
  present();
  drawOverlay();
  // The list lasts for one frame: whoever fills it must fill it again for the next.
  overlay.clear();
  // Every 300 frames, so about each 5 seconds at 60 frames per second. Until then a dead mesh
  // merely keeps its buffers.
  if (frameNumber % 300 == 0) sweep();
}

void Renderer::Impl::applyQuality(const QualitySettings& quality) {
  // Read each frame, so a resized window is followed without any notification. A 1920 x 1080
  // window at a scale of 0.7 gives an image of 1344 x 756, and neither side can round down to 0.
  const glm::ivec2 drawable = window.drawableSize();
  const glm::ivec2 size =
      glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * quality.resolutionScale)), glm::ivec2(1));
  const int samples = std::min(quality.antiAliasingSamples, maxSamples);
  // All three must hold: a usable depth buffer, the window's exact size and no anti-aliasing. The
  // Medium level can qualify; Low fails on its size, and High on its samples where the driver
  // offers any.
  worldInWindow = windowHasDepth && size == drawable && samples == 0;
  if (worldInWindow) {
    // Both images would sit unused while the window is drawn into directly.
    sceneTarget.destroy();
    resolveTarget.destroy();
  } else if (size != sceneTarget.size || samples != sceneTarget.samples || sceneTarget.fbo == 0) {
    sceneTarget.make(size, samples, true);
    if (samples > 0) {
      // A multisampled image cannot be stretched onto the window in one step, so present first
      // copies it into this one of the same size. It holds colour alone and needs no depth.
      resolveTarget.make(size, 0, false);
    } else {
      resolveTarget.destroy();
    }
  }
  const int wantedShadow = quality.shadows ? quality.shadowMapSize : 0;
  // Made again only when the size changes; turning shadows off counts as size 0 and frees the map.
  if (wantedShadow != shadowSize) {
    if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
    shadowFbo = shadowTexture = 0;
    shadowSize = wantedShadow;
    if (shadowSize > 0) {
      glGenTextures(1, &shadowTexture);
      glBindTexture(GL_TEXTURE_2D, shadowTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // Sampling returns the result of comparing a depth with the map, not the depth itself.
      // Together with the linear filter above, GL may blend the results of neighbouring texels,
      // which softens the edge.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glGenFramebuffers(1, &shadowFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
      // A framebuffer with depth alone has to be told that it neither draws nor reads colour.
      const GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("render: the shadow map is incomplete; shadows are off");
        shadowSize = 0;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
  }
}

// Throws all batches away and merges the static renderers anew, which is costly and therefore tied
// to a change of version or colours. The lights and the environment of the frame must be set,
// because the new batches are lit on the spot.
void Renderer::Impl::rebuildStaticBatches() {
  for (GpuBatch& batch : batches) {
    deleteVertexObjects(batch.vao, batch.vbo, batch.ibo);
    if (batch.lightVbo != 0) glDeleteBuffers(1, &batch.lightVbo);
  }
  batches.clear();
  std::vector<StaticBatch> built = buildStaticBatches(world.staticRenderers(), world.staticCellMeters());
  batches.reserve(built.size());
  // Recorded as the baked light up front; every opaque batch below is lit with it, so
  // updateStaticLight finds nothing left to do in this frame unless the light changes.
  bakedLight = sceneLight();
  std::size_t builtVertices = 0, weldedVertices = 0;
  for (StaticBatch& b : built) {
    if (b.indices.empty()) continue;
    GpuBatch gpu;
    gpu.material = b.material;
    gpu.layers = b.layers;
    gpu.castShadows = b.castShadows;
    gpu.bounds = b.bounds;
    gpu.nearOnlyCount = static_cast<GLsizei>(b.nearOnlyCount);
    gpu.sharedCount = static_cast<GLsizei>(b.sharedCount);
    gpu.farOnlyCount = static_cast<GLsizei>(b.farOnlyCount);
    gpu.baked = b.baked;
    gpu.sources = b.sources;
    builtVertices += b.vertices.size();
    // Welding rewrites both lists, so it has to come before the upload. The index counts copied
    // above still describe the three runs, and the bounds are unaffected.
    weldVertices(b.vertices, b.indices);
    weldedVertices += b.vertices.size();
    // Transparent batches get no light buffer, and lightVbo = 0 is what later sends them to the
    // shader's own lighting.
    const bool ownLight = !b.material->transparent;
    uploadStatic(gpu.vao, gpu.vbo, gpu.ibo, ownLight ? &gpu.lightVbo : nullptr, b.vertices, b.indices);
    if (ownLight) {
      // Kept in the order they were uploaded in, so that lightBatch can write one light per vertex
      // into the matching place. The move has to follow uploadStatic, which still reads them.
      gpu.vertices = std::move(b.vertices);
      lightBatch(gpu, bakedLight);
      ++stats.staticBatchesRelit;
    }
    batches.push_back(std::move(gpu));
  }
  batchVersion = world.staticVersion();
  log::debug("render: {} static renderers merged into {} batches, {} vertices welded into {}",
             world.staticRenderers().size(), batches.size(), builtVertices, weldedVertices);
}

// The two chosen lights and the ambient colours in one comparable value. Flat ambient light
// repeats the sky colour for equator and ground, so the shader and the baking need no special case
// for it.
SceneLight Renderer::Impl::sceneLight() const {
  const AmbientLight ambient = environment != nullptr ? environment->settings().ambient : AmbientLight{};
  const bool flat = ambient.mode == AmbientMode::Flat;
  return {{lightDirection[0], lightDirection[1]},
          {lightColour[0], lightColour[1]},
          ambient.sky,
          flat ? ambient.sky : ambient.equator,
          flat ? ambient.sky : ambient.ground};
}

void Renderer::Impl::updateStaticLight() {
  // A light that changes every frame (a fade) is left to the shader rather than worked out again each frame; one
  // that changes and holds (day or night, the weather at a level's start) is worked out once, a frame later.
  const SceneLight light = sceneLight();
  // If the light turns from A to B and stays, the first frame with B differs from previousLight
  // and the shader lights the statics; the second frame finds B twice, relights the batches and
  // draws from the buffers again.
  if (light != bakedLight && light == previousLight) {
    for (const GpuBatch& batch : batches) {
      if (batch.lightVbo == 0) continue;
      lightBatch(batch, light);
      ++stats.staticBatchesRelit;
    }
    bakedLight = light;
  }
  previousLight = light;
  // In every frame where the buffers hold an older light, the batches fall back to the world-space
  // program, so a stale light is not shown.
  staticLightBaked = light == bakedLight;
}

// Does on the CPU, per vertex, what the shader would otherwise work out: the material's base
// colour times the vertex colour, and the two emissions added. The buffer was sized by
// uploadStatic for exactly these vertices, so it is overwritten in place.
void Renderer::Impl::lightBatch(const GpuBatch& batch, const SceneLight& light) {
  const Material& m = *batch.material;
  const bool isLit = lit(m);
  lightScratch.clear();
  lightScratch.reserve(batch.vertices.size());
  for (const StaticVertex& v : batch.vertices) {
    const glm::vec4 colour = m.baseColour * (glm::vec4(v.colour) / 255.0f);
    const glm::vec3 emission = m.emission + glm::vec3(v.emission) / 255.0f;
    lightScratch.push_back(lightVertex(light, v.normal, colour, emission, isLit));
  }
  glBindBuffer(GL_ARRAY_BUFFER, batch.lightVbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(lightScratch.size() * sizeof(VertexLight)),
                  lightScratch.data());
}

// Compares each batch's record of its source materials with what they are now. One change is
// enough, as the answer leads to a full rebuild.
bool Renderer::Impl::bakedColoursChanged() const {
  // A few dozen materials in all: cheap enough to look at every frame (the night look recolours some at a load).
  for (const GpuBatch& batch : batches) {
    for (const BakedMaterial& baked : batch.baked) {
      if (baked.changed()) return true;
    }
  }
  return false;
}

void Renderer::Impl::simulateParticles(float seconds, const QualitySettings& quality) {
  const Camera* main = world.mainCamera();
  for (const Handle<ParticleSystem>& handle : world.particleSystems()) {
    ParticleSystem* system = handle.get();
    if (system == nullptr) continue;
    glm::vec3 origin = system->transform().position();
    if (system->settings().followMainCamera && main != nullptr) {
      // Around the camera, the offset turned with the camera's heading so the rain falls in front of it.
      const Transform& t = main->transform();
      glm::vec3 forward = t.forward();
      forward.y = 0.0f;
      // Looking straight up or down leaves no heading; north (+z) is taken then, because
      // normalising a zero vector would give no valid numbers.
      forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
      const glm::vec3 right(forward.z, 0.0f, -forward.x);
      const glm::vec3 o = system->settings().offset;
      // The offset is turned and then subtracted unturned, so that adding the plain offset to this
      // origin gives the turned place. For a camera facing +x and an offset of (0, 5, 10), origin
      // plus offset is the camera's position plus (10, 5, 0).
      origin = t.position() + right * o.x + forward * o.z + glm::vec3(0.0f, o.y, 0.0f) - o;
    }
    // The quality's share is passed on each frame, so a change of level takes effect in the next
    // simulation step.
    system->simulate(seconds, origin, quality.particleScale);
  }
}

// Keeps the two strongest lights in one pass, strength being the brightest channel of colour times
// intensity. Strengths 1, 3, 2 in order give first (1), then (3, 1), then (3, 2). Equal strengths
// leave the earlier registered light ahead.
void Renderer::Impl::chooseLights() {
  const Light* best[2] = {nullptr, nullptr};
  const auto strength = [](const Light* l) {
    const glm::vec3 c = l->settings().colour * l->settings().intensity;
    return std::max({c.r, c.g, c.b});
  };
  for (const Handle<Light>& handle : world.lights()) {
    const Light* light = handle.get();
    if (light == nullptr || !light->isActiveAndEnabled()) continue;
    if (best[0] == nullptr || strength(light) > strength(best[0])) {
      best[1] = best[0];
      best[0] = light;
    } else if (best[1] == nullptr || strength(light) > strength(best[1])) {
      best[1] = light;
    }
  }
  for (int i = 0; i < 2; ++i) {
    // Stored as the direction towards the light. A missing light gets black as its colour, so it
    // adds nothing and needs no count of lights in the shader.
    lightDirection[i] = best[i] != nullptr ? -best[i]->direction() : glm::vec3(0, 1, 0);
    lightColour[i] = best[i] != nullptr ? best[i]->settings().colour * best[i]->settings().intensity : glm::vec3(0.0f);
  }
  // The strongest light alone can cast shadows. If it has them switched off, the second light does
  // not step in.
  shadowLight = best[0] != nullptr && best[0]->settings().shadows ? best[0] : nullptr;
}

namespace {

// Builds a program once; a failure is logged once and leaves it unbuilt.
bool buildOnce(gl::Program& out, bool& failed, std::string_view name, std::string_view vs, std::string_view fs) {
  if (out.id() != 0) return true;
  if (failed) return false;
  auto program = gl::Program::build(name, vs, fs);
  if (!program) {
    failed = true;
    log::error("render: {}; what it draws is left out", program.error());
    return false;
  }
  out = std::move(program).value();
  return true;
}

}  // namespace

// Builds a variant on first use and remembers the outcome. ready is separate from having a
// program, because init compiles the first one itself and its uniforms still have to be looked up.
bool Renderer::Impl::surfaceReady(SurfaceSpace space, SurfaceVariant variant) {
  SurfaceProgram& s = surfaces[static_cast<std::size_t>(space * kSurfaceVariants + variant)];
  if (s.ready) return true;
  if (s.program.id() == 0) {
    // The variants share one shader source; the defines put in front of it switch parts on. They
    // go to the vertex and the fragment stage alike, so that the two agree on what is passed
    // between them.
    std::string defines = variant == kShadowFourTaps ? "#define SHADOWED\n#define SHADOW_TAPS 4\n"
                          : variant == kShadowOneTap ? "#define SHADOWED\n#define SHADOW_TAPS 1\n"
                                                     : "";
    std::string name = variant == kShadowFourTaps ? "surface with soft shadows"
                       : variant == kShadowOneTap ? "surface with shadows"
                                                  : "surface";
    if (space == kWorld) {
      defines += "#define WORLD_SPACE\n";
      name += " in world space";
    } else if (space == kBakedLight) {
      defines += "#define BAKED_LIGHT\n";
      name += " with its light in the vertices";
    } else if (space == kBakedOneSided) {
      defines += "#define BAKED_LIGHT\n#define ONE_SIDED\n";
      name += " with its front's light in the vertices";
    }
    const std::string vs = defines + std::string(shaders::kSurfaceVertex);
    const std::string fs = defines + std::string(shaders::kSurfaceFragment);
    if (!buildOnce(s.program, s.failed, name, vs, fs)) return false;
  }
  const auto u = [&s](const char* name) { return s.program.uniform(name); };
  s.u = {u("uViewProjection"), u("uShadowMatrix"), u("uNormalOffset"), u("uBaseColour"),
         u("uEmission"),       u("uLit"),          u("uSunShadowed"),  u("uCameraPosition"),
         u("uLightDirection"), u("uLightColour"),  u("uAmbientSky"),   u("uAmbientEquator"),
         u("uAmbientGround"),  u("uFogColour"),    u("uFogRange"),     u("uShadowTexel"),
         u("uShadowMap")};
  s.ready = true;
  return true;
}

// Has to be called before each draw with a surface program, after useSurface has described the
// view. Repeated calls are cheap: the program is switched only when another is wanted, and its
// uniforms are sent only once per view.
bool Renderer::Impl::selectSurface(SurfaceSpace space, bool shadowLookup) {
  SurfaceVariant variant = shadowLookup && viewUniforms.shadows ? viewUniforms.lookup : kPlain;
  if (!surfaceReady(space, variant)) {
    if (variant == kPlain || !surfaceReady(space, kPlain)) return false;
    variant = kPlain;  // the shadowed one failed to build (logged once): drawn unshadowed rather than not at all
  }
  SurfaceProgram* want = &surfaces[static_cast<std::size_t>(space * kSurfaceVariants + variant)];
  if (want != activeSurface) {
    want->program.use();
    activeSurface = want;
  }
  // Already given this view's uniforms, perhaps before another program was used in between.
  if (want->viewSet == viewSerial) return true;
  want->viewSet = viewSerial;
  const ViewUniforms& v = viewUniforms;
  const SurfaceUniforms& su = want->u;
  glUniformMatrix4fv(su.viewProjection, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
  glUniform3fv(su.cameraPosition, 1, glm::value_ptr(v.eye));
  // Both lights in one call, starting at the first element: this relies on direction and colour
  // being arrays of two without gaps.
  glUniform3fv(su.lightDirection, 2, glm::value_ptr(v.light.direction[0]));
  glUniform3fv(su.lightColour, 2, glm::value_ptr(v.light.colour[0]));
  glUniform3fv(su.ambientSky, 1, glm::value_ptr(v.light.ambientSky));
  glUniform3fv(su.ambientEquator, 1, glm::value_ptr(v.light.ambientEquator));
  glUniform3fv(su.ambientGround, 1, glm::value_ptr(v.light.ambientGround));
  glUniform3fv(su.fogColour, 1, glm::value_ptr(v.fogColour));
  glUniform2fv(su.fogRange, 1, glm::value_ptr(v.fogRange));
  // The plain programs too leave the sun off faces turned from it when the view has shadows, as the shadowed do.
  glUniform1i(su.sunShadowed, v.shadows ? 1 : 0);
  // Texture unit 1, where useSurface has bound the map. A plain program that lacks one of the
  // shadow uniforms has location -1 for it, and GL ignores such a call.
  glUniform1i(su.shadowMap, 1);
  glUniformMatrix4fv(su.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform1f(su.shadowTexel, shadowTexel);
  glUniform1f(su.normalOffset, shadowNormalOffset);
  return true;
}

// Takes the box's eight corners into the map's 0..1 space and tests the box around them. That box
// can be larger than the real shape, so a near miss may count as reached, which costs a lookup but
// loses no shadow.
bool Renderer::Impl::shadowReaches(const Bounds& box) const {
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the maximum or minimum of x, y and z: i = 5 is max x, min y, max
    // z.
    const glm::vec3 corner((i & 1) != 0 ? box.max.x : box.min.x, (i & 2) != 0 ? box.max.y : box.min.y,
                           (i & 4) != 0 ? box.max.z : box.min.z);
    const glm::vec3 p(shadowMatrix * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Touching the border counts as outside. In depth only the far end is tested.
  return hi.x > 0.0f && lo.x < 1.0f && hi.y > 0.0f && lo.y < 1.0f && lo.z < 1.0f;
}

bool Renderer::Impl::depthReady() {
  // The world-space program is built last, so its presence means that both are there and their
  // uniforms are known.
  if (depth[kWorld].id() != 0) return true;
  if (!buildOnce(depth[kInstanced], depthFailed, "depth", shaders::kDepthVertex, shaders::kDepthFragment)) {
    return false;
  }
  const std::string world = "#define WORLD_SPACE\n" + std::string(shaders::kDepthVertex);
  // Both builds share one failure flag: if either fails, the shadow map is left out altogether and
  // is not tried again.
  if (!buildOnce(depth[kWorld], depthFailed, "depth in world space", world, shaders::kDepthFragment)) return false;
  for (std::size_t i = 0; i < depth.size(); ++i) depthViewProjection[i] = depth[i].uniform("uViewProjection");
  return true;
}

bool Renderer::Impl::particlesReady() {
  if (particles.id() != 0) return true;
  if (!buildOnce(particles, particlesFailed, "particles", shaders::kParticleVertex, shaders::kParticleFragment)) {
    return false;
  }
  const auto u = [this](const char* name) { return particles.uniform(name); };
  pu = {u("uViewProjection"), u("uCameraPosition"), u("uCameraRight"), u("uCameraUp"),
        u("uStreaks"),        u("uTint"),           u("uFogColour"),   u("uFogRange")};
  return true;
}

void Renderer::Impl::renderShadowMap(const QualitySettings& quality) {
  // Cleared first, so that a map from an earlier frame is not used when one of the conditions
  // below stops the drawing.
  shadowValid = false;
  // depthReady comes last in the test, so nothing is compiled while there is no light or no camera
  // to cast shadows for.
  if (shadowSize == 0 || shadowLight == nullptr || shadowCamera == nullptr || !depthReady()) return;
  // A box around the ground in front of the camera, its centre snapped to whole texels so that the shadows' edges
  // stay put while the camera moves (no shimmering).
  const float radius = quality.shadowDistance * 0.6f;
  // With a shadow distance of 60 m the centre lies 24 m ahead of the camera and the radius is 36
  // m, so the box reaches 12 m behind the camera and 60 m in front of it.
  const Transform& cam = shadowCamera->transform();
  const glm::vec3 centre = cam.position() + cam.forward() * (quality.shadowDistance * 0.4f);
  const glm::vec3 dir = shadowLight->direction();
  // An up vector along the viewing direction gives no usable view matrix, so a light from almost
  // straight above takes z as its up.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float depthRange = radius * 2.0f + 150.0f;  // tall casters behind the box still throw shadows into it
  // Placed at the origin and not at the camera, so that it depends on the light's direction alone.
  // The texel grid used for the snapping then stands still in the world.
  glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), dir, up);
  glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(shadowSize);
  // At 1024 texels over 72 m a texel is 0.0703 m; a centre at 10.0 moves down to texel 142, at
  // 9.984. The box therefore travels in whole texels, and a resting edge covers the same ones in
  // each frame.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const glm::mat4 projection =
      glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - depthRange + radius, c.z + radius);
  const glm::mat4 lightViewProjection = projection * lightView;
  // From GL's -1..1 to the 0..1 of texture coordinates and depth values, so the shader can use the
  // result for the lookup as it is.
  const glm::mat4 bias =
      glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  shadowMatrix = bias * lightViewProjection;
  shadowTexel = 0.75f / static_cast<float>(shadowSize);
  // One and a half texels, in metres: surfaces are looked up a little way along their normal, so
  // that they do not shade themselves where the map is coarser than the surface.
  shadowNormalOffset = texel * 1.5f;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glDisable(GL_SCISSOR_TEST);
  // glClear respects both the depth mask and the scissor. Either one left over from other drawing
  // would keep parts of the old map.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // the light's view is left-handed too
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, more on slanted faces, against surfaces casting
  // speckles onto themselves.
  glPolygonOffset(1.5f, 3.0f);
  for (std::size_t i = 0; i < depth.size(); ++i) {
    // Both programs get the matrix now, as drawWorld switches between them without setting it.
    depth[i].use();
    glUniformMatrix4fv(depthViewProjection[i], 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  }
  // The depth programs have taken over, so selectSurface must not believe that its last program is
  // still in use.
  activeSurface = nullptr;
  CameraFrameStats shadowStats;
  // The pass counts into a local entry, so that its draws appear in the shadow figures and not in
  // a camera's.
  cameraStats = &shadowStats;
  // Casters from the cells near the shadowed box only: beyond its reach plus a margin for tall ones, a cell's shadow
  // falls outside the box.
  const View view{lightViewProjection,
                  centre,
                  radius + kShadowCasterMarginMeters,
                  shadowCamera->settings().cullingMask,
                  true,
                  0.0f};
  // Opaque pass alone: transparent surfaces cast no shadow.
  drawWorld(view, Frustum(lightViewProjection), false);
  cameraStats = nullptr;
  stats.shadowDrawCalls = shadowStats.drawCalls;
  stats.shadowTriangles = shadowStats.triangles;
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Set at the very end, when the map and its matrix match each other.
  shadowValid = true;
}

// Finds or makes the GL target behind a render texture. It is made again when there is none yet,
// when the size has changed, or when the entry's former owner is gone. The pointer stays valid
// while other entries are added, but not after sweep has erased this one.
ColourTarget* Renderer::Impl::renderTextureTarget(const std::shared_ptr<RenderTexture>& texture) {
  RenderTextureTarget& entry = renderTargets[texture->textureId()];
  if (entry.target.fbo == 0 || entry.version != texture->version() || entry.owner.expired()) {
    entry.owner = texture;
    entry.version = texture->version();
    entry.drawn = false;
    if (!entry.target.make(texture->size(), 0, true)) return nullptr;
  }
  return &entry.target;
}

// Draws one camera from start to finish: target, clear, fog, opaque surfaces, sky, transparent
// surfaces, particles. The shadow map and the static batches of the frame must be ready, as they
// are only read here.
void Renderer::Impl::renderCamera(Camera& camera, const QualitySettings& quality) {
  const CameraSettings& s = camera.settings();
  GLuint fbo = worldFbo();
  glm::ivec2 size = worldSize();
  if (s.target) {
    const ColourTarget* target = renderTextureTarget(s.target);
    if (target == nullptr) return;
    // Lets the overlay show the texture from this frame on, since the overlay is drawn after all
    // cameras.
    renderTargets[s.target->textureId()].drawn = true;
    fbo = target->fbo;
    size = target->size;
  } else {
    if (!worldInWindow && sceneTarget.fbo == 0) return;
    sceneDrawn = true;
  }
  stats.cameras.push_back({Handle<Camera>(camera), 0, 0});
  // Points into the vector, so it is taken anew after each push_back, which may move the entries.
  cameraStats = &stats.cameras.back();

  const glm::ivec4 rect = camera.pixelRect(size);
  if (rect.z <= 0 || rect.w <= 0) return;
  StaticCache* cache =
      s.cachedStatics && s.projection == Projection::Orthographic ? staticCacheFor(camera, rect, quality) : nullptr;
  // Bound after the cache step, because making a cached image leaves that image's framebuffer and
  // viewport in force.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  glScissor(rect.x, rect.y, rect.z, rect.w);
  // glClear takes no notice of the viewport; without the scissor a small camera would wipe the
  // whole target.
  glEnable(GL_SCISSOR_TEST);

  const float aspect = static_cast<float>(rect.z) / static_cast<float>(rect.w);
  const float farClip = camera.effectiveFarClip(quality.drawDistanceScale);
  const glm::mat4 view = camera.viewMatrix();
  const glm::mat4 projection = camera.projectionMatrix(aspect, farClip);
  const glm::mat4 viewProjection = projection * view;
  const glm::vec3 eye = camera.transform().position();

  const Skybox* skybox = camera.gameObject().getComponent<Skybox>();
  const Material* skyMaterial = skybox != nullptr && skybox->material() ? skybox->material().get()
                                : environment != nullptr                ? environment->sky().get()
                                                                        : nullptr;
  // A material meant for surfaces has no sky to draw. It is dropped here, and the camera then
  // clears to its background colour.
  if (skyMaterial != nullptr && skyMaterial->shader() != MaterialShader::Sky) skyMaterial = nullptr;
  const bool drawSkyNow = s.clear == ClearMode::Sky && skyMaterial != nullptr;

  // Fog: the scene's, ended at the far clip plane; without scene fog, the last fifth of the view still fades into
  // the horizon so that the draw distance never shows as a cut.
  const glm::vec3 horizon = skyMaterial != nullptr ? glm::vec3(skyMaterial->getColour("_HorizonColor", s.background))
                                                   : glm::vec3(s.background);
  // Starts beyond any distance and has slope 0, which means no fog. Orthographic cameras and
  // cameras with fog switched off keep it, and it must be reset because the field still holds the
  // last camera's fog.
  fogRange = {1e30f, 0.0f};
  if (s.fog && s.projection == Projection::Perspective) {
    float start = farClip * 0.8f;
    float end = farClip;
    fogColour = horizon;
    if (environment != nullptr && environment->settings().fog.enabled) {
      const Fog& fog = environment->settings().fog;
      end = std::min(fog.endMeters, farClip);
      // Keeps the start a little before the end. Scene fog from 100 to 800 m with a far clip of
      // 500 m becomes 100 to 500 m; fog from 600 to 800 m becomes 475 to 500 m.
      start = std::min(fog.startMeters, end * 0.95f);
      fogColour = fog.colour;
    }
    // Start and reciprocal length: 400 to 500 m is stored as (400, 0.01). The lower bound on the
    // length avoids a division by zero.
    fogRange = {start, 1.0f / std::max(end - start, 1e-3f)};
  }

  if (s.clear != ClearMode::Nothing) {
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (s.clear == ClearMode::SolidColour || s.clear == ClearMode::Sky) {
      // With a sky the clear uses its horizon colour, which is also the fog colour when the scene
      // sets no fog.
      const glm::vec3 c = drawSkyNow ? horizon : glm::vec3(s.background);
      glClearColor(c.r, c.g, c.b, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    // The mask has to be on for the depth to be cleared at all.
    glDepthMask(GL_TRUE);
    glClear(bits);
  }

  // Only the camera the shadow map was fitted to receives shadows; mirror and minimap views stay cheap.
  useSurface(viewProjection, eye, shadowValid && &camera == shadowCamera, quality);
  // Follows the clear, so the image lies under everything the camera draws, and follows
  // useSurface, whose view then applies to the moving things.
  if (cache != nullptr) drawStaticCache(*cache, camera, rect, aspect);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  // Beyond the end of the scene's fog everything is fog colour: nothing there needs drawing.
  const float visible =
      fogRange.y > 0.0f && fogRange.x < 1e29f ? std::min(farClip, fogRange.x + 1.0f / fogRange.y) : farClip;
  const View v{viewProjection,
               eye,
               visible,
               s.cullingMask,
               false,
               world.staticDetailMeters() * quality.detailScale,
               cache != nullptr ? DrawSet::Dynamic : DrawSet::All};
  // Copied for describeMainView, which can then be asked between frames.
  if (&camera == world.mainCamera()) mainView = v;
  const Frustum frustum(viewProjection);
  // Opaque surfaces first, so the sky is shaded only where they left gaps; the transparent ones
  // need the sky behind them and therefore follow it.
  drawWorld(v, frustum, false);
  if (drawSkyNow) drawSky(*skyMaterial, view, projection);
  drawWorld(v, frustum, true);
  if (s.projection == Projection::Perspective) drawParticles(v, camera);

  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  cameraStats = nullptr;
}

// Starts a new view: copies the frame's light and fog as they are now, so the fog must have been
// worked out already. Nothing is sent to GL but the shadow texture; selectSurface passes the rest
// to each program as it is needed.
void Renderer::Impl::useSurface(const glm::mat4& viewProjection, const glm::vec3& eye, bool shadows,
                                const QualitySettings& quality) {
  ++viewSerial;
  viewUniforms = {viewProjection, eye,       shadows, quality.shadowTaps >= 4 ? kShadowFourTaps : kShadowOneTap,
                  sceneLight(),   fogColour, fogRange};
  activeSurface = nullptr;
  // The shadow map goes to unit 1, away from unit 0, which the sky and the overlay use. Unit 0 is
  // made active again, so that later texture binds do not replace the map.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : 0);
  glActiveTexture(GL_TEXTURE0);
}

// Gives the camera's image of the static world, and draws it first if there is none that fits. The
// image covers more ground than the view, so a map following a car shifts its window over it in
// most frames instead of drawing the world again. Changes GL state and the fog, so it must run
// before the caller sets its own.
Renderer::Impl::StaticCache* Renderer::Impl::staticCacheFor(Camera& camera, const glm::ivec4& rect,
                                                            const QualitySettings& quality) {
  const CameraSettings& s = camera.settings();
  StaticCache* cache = nullptr;
  for (StaticCache& c : staticCaches) {
    if (c.camera.get() == &camera) cache = &c;
  }
  if (cache == nullptr) {
    for (StaticCache& c : staticCaches) {
      if (c.camera.get() == nullptr) cache = &c;  // a camera gone: its slot is reused
    }
    if (cache == nullptr) cache = &staticCaches.emplace_back();
    cache->camera = &camera;
    // A reused slot still holds another camera's picture; this forces a new one while keeping the
    // texture.
    cache->baked = false;
  }
  const float aspect = static_cast<float>(rect.z) / static_cast<float>(rect.w);
  // Half the view in metres. orthographicSize is half its height, and the width follows from the
  // rectangle's shape.
  const glm::vec2 halfView(s.orthographicSize * aspect, s.orthographicSize);
  const glm::quat rotation = camera.transform().rotation();
  const glm::vec3 position = camera.transform().position();
  const AmbientLight ambient = environment != nullptr ? environment->settings().ambient : AmbientLight{};
  // Anything that changes what the image shows, apart from where the camera is.
  const std::array<float, 24> look{s.orthographicSize,
                                   static_cast<float>(rect.z),
                                   static_cast<float>(rect.w),
                                   rotation.x,
                                   rotation.y,
                                   rotation.z,
                                   rotation.w,
                                   lightDirection[0].x,
                                   lightDirection[0].y,
                                   lightDirection[0].z,
                                   lightColour[0].x,
                                   lightColour[0].y,
                                   lightColour[0].z,
                                   lightColour[1].x,
                                   lightColour[1].y,
                                   lightColour[1].z,
                                   ambient.sky.x,
                                   ambient.sky.y,
                                   ambient.sky.z,
                                   s.background.x,
                                   s.background.y,
                                   s.background.z,
                                   static_cast<float>(batchVersion),
                                   static_cast<float>(s.cullingMask & 0xffffu)};
  bool inside = false;
  if (cache->baked) {
    // The camera's present place in the view the image was made from, so 0 is the centre. With a
    // half side of 100 m and a half view of 20 m, a camera that has moved 70 m still fits (90),
    // and one at 85 m does not (105).
    const glm::vec2 at(cache->view * glm::vec4(position, 1.0f));
    inside = glm::all(glm::lessThanEqual(glm::abs(at) + halfView, glm::vec2(cache->halfSide)));
  }
  // All three are needed: a picture exists, the view lies within it, and nothing it depends on has
  // changed.
  if (cache->baked && inside && cache->look == look) return cache;

  // The image around the camera, as sharp as the view's own pixels, as far as kStaticCacheSize texels reach.
  const float texelsPerMetre = static_cast<float>(rect.w) / (2.0f * s.orthographicSize);
  // A view 200 pixels high showing 100 m needs 2 texels per metre, so 2048 texels cover 1024 m and
  // the half side is 512 m.
  const int size = std::min(kStaticCacheSize, maxTextureSize);
  cache->halfSide = static_cast<float>(size) * 0.5f / std::max(texelsPerMetre, 1e-3f);
  // The texture is kept when only the content is out of date, as its size does not depend on the
  // view.
  if (cache->target.size != glm::ivec2(size)) cache->target.make(glm::ivec2(size), 0, true);
  if (cache->target.fbo == 0) return nullptr;
  // From here on the image is centred on the camera's present position; drawStaticCache measures
  // from this view.
  cache->view = camera.viewMatrix();
  cache->look = look;
  cache->baked = true;
  const glm::mat4 projection =
      glm::orthoLH_NO(-cache->halfSide, cache->halfSide, -cache->halfSide, cache->halfSide, s.nearClip, s.farClip);
  const glm::mat4 viewProjection = projection * cache->view;
  glBindFramebuffer(GL_FRAMEBUFFER, cache->target.fbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size, size);
  glClearColor(s.background.r, s.background.g, s.background.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Set before useSurface, which copies it: a map image is drawn without fog.
  fogRange = {1e30f, 0.0f};
  useSurface(viewProjection, position, false, quality);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  // No limit on distance and near detail everywhere, for the statics alone. What moves is drawn
  // over the image afresh in each frame.
  const View v{viewProjection, position, 1e30f, s.cullingMask, false, 1e30f, DrawSet::Static};
  const Frustum frustum(viewProjection);
  drawWorld(v, frustum, false);
  drawWorld(v, frustum, true);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  log::debug("render: a {} px map image of {:.0f} m made", size, cache->halfSide * 2.0f);
  return cache;
}

void Renderer::Impl::drawStaticCache(const StaticCache& cache, const Camera& camera, const glm::ivec4& rect,
                                     float aspect) {
  const CameraSettings& s = camera.settings();
  // The offset from the image's centre, measured in the image's own view, so that it follows the
  // camera's rotation.
  const glm::vec2 at(cache.view * glm::vec4(camera.transform().position(), 1.0f));
  const glm::vec2 half(s.orthographicSize * aspect, s.orthographicSize);
  // The part of the image under the view, in 0..1. With a half side of 512 m, a half view of 50 m
  // and the camera at the centre, it runs from 462 / 1024 = 0.451 to 0.549.
  const glm::vec2 uvMin = (at - half + cache.halfSide) / (2.0f * cache.halfSide);
  const glm::vec2 uvMax = (at + half + cache.halfSide) / (2.0f * cache.halfSide);
  const auto w = static_cast<float>(rect.z);
  const auto h = static_cast<float>(rect.w);
  // Window pixels from the viewport's top-left, as the overlay program takes them; GL's texture rows go up.
  const OverlayVertex quad[4] = {{{0.0f, 0.0f}, {uvMin.x, uvMax.y}, glm::u8vec4(255)},
                                 {{w, 0.0f}, {uvMax.x, uvMax.y}, glm::u8vec4(255)},
                                 {{w, h}, {uvMax.x, uvMin.y}, glm::u8vec4(255)},
                                 {{0.0f, h}, {uvMin.x, uvMin.y}, glm::u8vec4(255)}};
  // Switching the test off also stops depth writes, so the depth buffer stays as the camera
  // cleared it and the moving things are not hidden behind the flat picture.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  overlayProgram.use();
  // The viewport is the camera's rectangle, so its size takes the place of the screen's here.
  glUniform2f(ou.screenSize, w, h);
  glUniform1i(ou.flipV, 0);
  glUniform1i(ou.alphaTexture, 0);
  glUniform1i(ou.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.target.colourTexture);
  glBindVertexArray(mapQuadVao);
  glBindBuffer(GL_ARRAY_BUFFER, mapQuadVbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  countDraw(2);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  // The overlay program is in use now, so the next selectSurface has to switch back.
  activeSurface = nullptr;
}

// Brings the finished world image into the window, under the overlay that follows. When the world
// was drawn into the window itself there is nothing to copy.
void Renderer::Impl::present() {
  const glm::ivec2 drawable = window.drawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawable.x, drawable.y);
  if (worldInWindow) {
    if (!sceneDrawn) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    return;
  }
  // No camera drew to the window, or its image could not be made: the window turns black instead
  // of keeping what it held.
  if (!sceneDrawn || sceneTarget.fbo == 0) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  GLuint source = sceneTarget.fbo;
  // Samples are averaged at equal size first, because GL does not allow a multisampled image to be
  // scaled in the same copy.
  if (sceneTarget.samples > 0 && resolveTarget.fbo != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget.fbo);
    glBlitFramebuffer(0, 0, sceneTarget.size.x, sceneTarget.size.y, 0, 0, sceneTarget.size.x, sceneTarget.size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveTarget.fbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool scaled = sceneTarget.size != drawable;
  // Linear filtering when the sizes differ, so that a reduced resolution looks soft and not
  // blocky; an exact copy otherwise.
  glBlitFramebuffer(0, 0, sceneTarget.size.x, sceneTarget.size.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Frees the GL side of meshes and render textures whose owners are gone. erase returns the next
// entry, so the loop steps on by itself only where nothing was erased. Overlay textures are not
// touched; they last until destroyTexture.
void Renderer::Impl::sweep() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      deleteVertexObjects(it->second.vao, it->second.vbo, it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = renderTargets.begin(); it != renderTargets.end();) {
    if (it->second.owner.expired()) {
      it->second.target.destroy();
      it = renderTargets.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Drawing

void Renderer::Impl::countDraw(std::size_t triangles) {
  if (cameraStats == nullptr) return;
  ++cameraStats->drawCalls;
  cameraStats->triangles += triangles;
}

// Uploads a mesh when it is first drawn and returns the same copy afterwards. Later changes to the
// mesh's vertices are not looked for here. The pointer holds while further meshes are added.
GpuMesh* Renderer::Impl::gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes.find(mesh.get());
  if (it != meshes.end()) {
    if (it->second.owner.lock() == mesh) return &it->second;
    // The address was reused by another mesh.
    deleteVertexObjects(it->second.vao, it->second.vbo, it->second.ibo);
    meshes.erase(it);
  }
  GpuMesh gpu;
  gpu.owner = mesh;
  uploadSurface(gpu.vao, gpu.vbo, gpu.ibo, mesh->vertices(), mesh->indices());
  return &meshes.emplace(mesh.get(), gpu).first->second;
}

void Renderer::Impl::collectDynamic(const View& view, const Frustum& frustum) {
  items.clear();
  matrices.clear();
  for (const Handle<MeshRenderer>& handle : world.dynamicRenderers()) {
    // Leaves all lists empty for a view of the statics alone, and still runs the upload code below
    // with nothing in it.
    if (view.set == DrawSet::Static) break;
    const MeshRenderer* r = handle.get();
    if (r == nullptr || !r->mesh() || r->materials().empty() || (r->layers() & view.mask) == 0) continue;
    if (view.shadowPass && !r->castShadows()) continue;
    const glm::vec4 sphere = r->worldBoundingSphere();
    const float distance = glm::length(glm::vec3(sphere) - view.eye);
    // Culled by the nearest point of the sphere: one centred 110 m away with a radius of 15 m is
    // kept at a far clip of 100 m.
    if (distance - sphere.w > view.farClip) continue;
    if (!frustum.intersectsSphere(glm::vec3(sphere), sphere.w)) continue;
    GpuMesh* gpu = gpuMesh(r->mesh());
    const auto instance = static_cast<std::uint32_t>(matrices.size());
    matrices.push_back(r->transform().localToWorld());
    for (std::size_t s = 0; s < r->mesh()->submeshes().size(); ++s) {
      // A submesh without a material, or with a sky material, is left out; the others of the same
      // renderer are still drawn.
      Material* material = r->materialFor(s);
      if (material == nullptr || material->shader() == MaterialShader::Sky) continue;
      if (view.shadowPass && material->transparent) continue;
      items.push_back({gpu, r->mesh().get(), material, static_cast<std::uint32_t>(s), instance, distance});
    }
  }
  // Opaque first, grouped so that one mesh of one material kind draws as one instanced call.
  std::sort(items.begin(), items.end(), [shadow = view.shadowPass](const DrawItem& a, const DrawItem& b) {
    // Transparent items go to the end, which lets the loops over opaque ones stop at the first of
    // them.
    if (a.material->transparent != b.material->transparent) return !a.material->transparent;
    if (!shadow && kindRank(*a.material) != kindRank(*b.material)) return kindRank(*a.material) < kindRank(*b.material);
    // The order of addresses means nothing in itself; it just brings equal meshes together.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    return a.instance < b.instance;
  });
  // One entry per item, in the sorted order, so that item i is instance i of the stream.
  // bindInstances relies on it.
  instanceData.clear();
  for (const DrawItem& item : items) {
    const Material& m = *item.material;
    if (m.transparent) {
      // White and no emission, because these are drawn one at a time with their own colours in the
      // uniforms.
      instanceData.push_back({matrices[item.instance], glm::vec4(1.0f), glm::vec4(0.0f)});
    } else {
      instanceData.push_back({matrices[item.instance], m.baseColour, glm::vec4(m.emission, 0.0f)});
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const std::size_t bytes = instanceData.size() * sizeof(Instance);
  if (bytes > instanceCapacity) {
    // With 9600 bytes in place and 10000 needed, the buffer grows to 19200, so a slowly growing
    // crowd does not reallocate in each frame.
    instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  } else if (bytes > 0) {
    // Orphan, so the driver need not wait for the last pass's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());
}

// Sets the uniforms of the program in use, so selectSurface must have succeeded just before. It
// also sets culling and depth offset for each material, which is why draws need not clean up after
// one another.
void Renderer::Impl::setMaterial(const Material& m, bool ownColours) {
  const glm::vec4 colour = ownColours ? m.baseColour : glm::vec4(1.0f);
  const glm::vec3 emission = ownColours ? m.emission : glm::vec3(0.0f);
  const SurfaceUniforms& su = activeSurface->u;
  glUniform4fv(su.baseColour, 1, glm::value_ptr(colour));
  glUniform3fv(su.emission, 1, glm::value_ptr(emission));
  glUniform1i(su.lit, m.shader() == MaterialShader::Lit ? 1 : 0);
  if (m.doubleSided) {
    // Both sides are drawn; otherwise faces that wind counter-clockwise on screen are dropped,
    // since the views set GL_CW as the front.
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  if (m.depthOffset != 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the surface towards the eye, so that a marking wins over the road it
    // lies on. A depthOffset of 2 gives -8 units and lies above one of 1 with -4.
    glPolygonOffset(-1.0f, -4.0f * static_cast<float>(m.depthOffset));
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

void Renderer::Impl::drawWorld(const View& view, const Frustum& frustum, bool withTransparent) {
  // Over a cached image nothing static is left to draw, and the moving things take a path that
  // keeps both passes in one buffer.
  if (view.set == DrawSet::Dynamic && !view.shadowPass) {
    drawMoving(view, frustum, withTransparent);
    return;
  }
  const bool colourPass = !view.shadowPass;
  // The merged static meshes carry world positions (kWorld), and the opaque ones their light too (kBakedLight).
  const auto selectStatic = [this](const GpuBatch& batch) {
    // The cheaper program without a shadow lookup serves unlit materials and batches wholly
    // outside the map.
    const bool lookup = lit(*batch.material) && shadowReaches(batch.bounds);
    const SurfaceSpace baked = batch.material->doubleSided ? kBakedLight : kBakedOneSided;
    // If the baked program cannot be built, or this frame's light is not the baked one, the shader
    // lights the batch in world space instead.
    if (staticLightBaked && batch.lightVbo != 0 && selectSurface(baked, lookup)) return true;
    return selectSurface(kWorld, lookup);
  };
  if (!withTransparent) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Its matrix is already set by renderShadowMap.
    if (view.shadowPass) depth[kWorld].use();
    // Near to far, so that the depth test turns away hidden pixels before they are shaded; a batch's size counts
    // against it, so that the ground (all around the camera) comes after what stands on it.
    batchOrder.clear();
    for (std::size_t i = 0; i < batches.size() && view.set != DrawSet::Dynamic; ++i) {
      const GpuBatch& batch = batches[i];
      if ((batch.layers & view.mask) == 0 || batch.material->transparent) continue;
      if (view.shadowPass && !castsShadow(batch)) continue;
      const float distance = distanceToBox(view.eye, batch.bounds);
      if (distance > view.farClip) continue;
      if (!frustum.intersectsBox(batch.bounds)) continue;
      // Distance to the centre plus the length of the extents: ground with its centre 5 m away and
      // extents of 85 gets 90, a house 30 m away with extents of 8 gets 38 and is drawn first.
      const float key = glm::length(batch.bounds.centre() - view.eye) + glm::length(batch.bounds.extents());
      batchOrder.emplace_back(key, static_cast<std::uint32_t>(i));
    }
    // Shadow draws shade nothing, so their order is left as it is.
    if (colourPass) std::sort(batchOrder.begin(), batchOrder.end());
    for (const auto& [key, index] : batchOrder) {
      const GpuBatch& batch = batches[index];
      // Shadows take the far runs: stand-ins cast as well, and window panes throw no shadow worth drawing.
      const auto [first, count] = batch.range(distanceToBox(view.eye, batch.bounds) < view.detailMeters);
      // A batch may consist only of detail for the other distance; then there is nothing to draw
      // in this view.
      if (count == 0) continue;
      if (colourPass) {
        if (!selectStatic(batch)) continue;
        setMaterial(*batch.material);
      } else if (batch.material->doubleSided) {
        glDisable(GL_CULL_FACE);
      } else {
        // Only the sides the sun sees: a closed shape's near side alone holds its shadow's depth, and a one-sided
        // face seen from behind is not there for the sun, as it is not for the camera.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      }
      glBindVertexArray(batch.vao);
      // Four bytes per index turn the run's first index into a byte offset.
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, byteOffset(static_cast<std::size_t>(first) * 4));
      countDraw(static_cast<std::size_t>(count) / 3);
    }
    // Also serves the transparent pass of the same view, which reads these items without
    // collecting them again.
    collectDynamic(view, frustum);
    if (colourPass) {
      // The moving things' opaque surfaces merged into a draw per material kind (the transparent ones are drawn
      // with the statics' far to near).
      moving.clear();
      for (const DrawItem& item : items) {
        // Sorted to the end by collectDynamic, so nothing opaque follows.
        if (item.material->transparent) break;
        moving.add(*item.mesh, item.submesh, matrices[item.instance], *item.material, kindRank(*item.material));
      }
      uploadMoving();
      drawMovingRuns(0, moving.runs().size(), false);
      return;
    }
    // Only the shadow pass gets here: the moving casters are drawn instanced, straight from their
    // meshes.
    depth[kInstanced].use();
    glDisable(GL_CULL_FACE);  // what moves keeps both sides: its materials are not looked at here
    for (std::size_t i = 0; i < items.size();) {
      if (items[i].material->transparent) break;
      std::size_t j = i + 1;
      // Extends i..j over neighbours with the same mesh and submesh. Five equal wheels in a row
      // become one call with five instances.
      while (j < items.size() && !items[j].material->transparent && sameGroup(items[i], items[j], view.shadowPass)) {
        ++j;
      }
      const DrawItem& item = items[i];
      glBindVertexArray(item.gpu->vao);
      // The group's first instance is its first item, as the stream follows the order of items.
      bindInstances(instanceVbo, i);
      const Submesh& sub = item.mesh->submeshes()[item.submesh];
      const auto count = static_cast<GLsizei>(j - i);
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                              byteOffset(sub.firstIndex * sizeof(std::uint32_t)), count);
      countDraw(sub.indexCount / 3 * (j - i));
      i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return;
  }

  // Transparent surfaces, far to near, blended over what is drawn, writing no depth. Uses the items collected by the
  // opaque pass of this view.
  transparent.clear();
  for (const GpuBatch& batch : batches) {
    if (view.set == DrawSet::Dynamic) break;
    // Picks the batches that the opaque pass passed over, with the same tests for layer, distance
    // and frustum.
    if ((batch.layers & view.mask) == 0 || !batch.material->transparent) continue;
    if (batch.material->baseColour.a <= 0.0f) continue;  // shows nothing (a lamp's light pool by day)
    if (distanceToBox(view.eye, batch.bounds) > view.farClip || !frustum.intersectsBox(batch.bounds)) continue;
    // Sorted by centres, so the order holds between whole batches and items, not between single
    // triangles.
    transparent.push_back({glm::length(batch.bounds.centre() - view.eye), &batch, 0});
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].material->transparent && items[i].material->baseColour.a > 0.0f)
      transparent.push_back({items[i].distance, nullptr, static_cast<std::uint32_t>(i)});
  }
  if (transparent.empty()) return;
  std::sort(transparent.begin(), transparent.end(),
            [](const TransparentDraw& a, const TransparentDraw& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  // Alpha has factors of its own, so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
  // * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test still hides what lies behind opaque surfaces, but one pane does not block
  // another drawn after it.
  glDepthMask(GL_FALSE);
  for (const TransparentDraw& t : transparent) {
    if (t.batch != nullptr) {
      const auto [first, count] = t.batch->range(distanceToBox(view.eye, t.batch->bounds) < view.detailMeters);
      if (count == 0) continue;
      if (!selectStatic(*t.batch)) continue;
      setMaterial(*t.batch->material);
      glBindVertexArray(t.batch->vao);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, byteOffset(static_cast<std::size_t>(first) * 4));
      countDraw(static_cast<std::size_t>(count) / 3);
      continue;
    }
    const DrawItem& item = items[t.item];
    // The shadow lookup is asked for without testing the item's bounds; selectSurface still drops
    // it when the view has no shadows.
    if (!selectSurface(kInstanced, lit(*item.material))) continue;
    setMaterial(*item.material);
    glBindVertexArray(item.gpu->vao);
    // One instance, starting at the item's own place in the stream.
    bindInstances(instanceVbo, t.item);
    const Submesh& sub = item.mesh->submeshes()[item.submesh];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            byteOffset(sub.firstIndex * sizeof(std::uint32_t)), 1);
    countDraw(sub.indexCount / 3);
  }
  // The last material may have left its depth offset on, and the sky and particles that follow do
  // not set it.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// The first call gathers everything, builds one vertex list with the opaque surfaces in front and
// uploads it; the second call only draws the remaining runs. The two calls must belong to the same
// view, with no other use of `moving` between them.
void Renderer::Impl::drawMoving(const View& view, const Frustum& frustum, bool withTransparent) {
  if (!withTransparent) {
    // The items come grouped by material kind, opaque first; the transparent ones go far to near after them.
    collectDynamic(view, frustum);
    moving.clear();
    transparent.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const DrawItem& item = items[i];
      if (!item.material->transparent) {
        moving.add(*item.mesh, item.submesh, matrices[item.instance], *item.material, kindRank(*item.material));
      } else if (item.material->baseColour.a > 0.0f) {
        transparent.push_back({item.distance, nullptr, static_cast<std::uint32_t>(i)});
      }
    }
    // Read after the opaque surfaces and before the transparent ones, so it marks the border
    // between them.
    movingOpaqueRuns = moving.runs().size();
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentDraw& a, const TransparentDraw& b) { return a.distance > b.distance; });
    // Added in the sorted order, far to near, and drawn in the order of the runs.
    for (const TransparentDraw& t : transparent) {
      const DrawItem& item = items[t.item];
      moving.add(*item.mesh, item.submesh, matrices[item.instance], *item.material, kindRank(*item.material));
    }
    uploadMoving();
  }
  drawMovingRuns(withTransparent ? movingOpaqueRuns : 0, withTransparent ? moving.runs().size() : movingOpaqueRuns,
                 withTransparent);
}

// Sends the merged vertices to the GPU. The vertex array made in init keeps working when the
// storage is replaced, because it refers to the buffer by name.
void Renderer::Impl::uploadMoving() {
  glBindBuffer(GL_ARRAY_BUFFER, movingVbo);
  const std::size_t bytes = moving.vertices().size() * sizeof(render_detail::MovingVertex);
  if (bytes > movingCapacity) movingCapacity = std::max(bytes, movingCapacity * 2);
  if (bytes > 0) {
    // Orphaned, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(movingCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), moving.vertices().data());
  }
}

void Renderer::Impl::drawMovingRuns(std::size_t first, std::size_t end, bool withTransparent) {
  const auto& runs = moving.runs();
  // Nothing to draw, so no state is changed either.
  if (first == end) return;
  if (withTransparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(movingVao);
  for (std::size_t r = first; r < end; ++r) {
    if (!selectSurface(kWorld, lit(*runs[r].material))) continue;
    // Colours and emission are in the vertices, so the uniforms stay neutral; the material still
    // decides lighting, culling and depth offset.
    setMaterial(*runs[r].material, false);
    // The vertices are written out triangle by triangle, without indices, so three of them make
    // one triangle.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs[r].firstVertex), static_cast<GLsizei>(runs[r].vertexCount));
    countDraw(runs[r].vertexCount / 3);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::Impl::drawSky(const Material& material, const glm::mat4& view, const glm::mat4& projection) {
  const SkyGradient g = material.skyGradient();
  glm::mat4 rotationOnly = view;
  // Drops the camera's position and keeps its rotation, so the sky does not shift as the camera
  // moves.
  rotationOnly[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  // Leads from a point on the screen back to a direction in the world.
  const glm::mat4 inverse = glm::inverse(projection * rotationOnly);
  sky.use();
  glUniformMatrix4fv(ku.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(ku.zenith, 1, glm::value_ptr(g.zenith));
  glUniform3fv(ku.horizon, 1, glm::value_ptr(g.horizon));
  glUniform3fv(ku.ground, 1, glm::value_ptr(g.ground));
  glUniform3fv(ku.sunColour, 1, glm::value_ptr(g.sunColour));
  // Falls back to straight up when the direction is too short to normalise.
  const glm::vec3 sun = glm::length(g.sunDirection) > 1e-5f ? glm::normalize(g.sunDirection) : glm::vec3(0, 1, 0);
  glUniform3fv(ku.sunDirection, 1, glm::value_ptr(sun));
  // The cosine of half the sun's width: 10 degrees give cos 5 = 0.9962. A size of 0 gives 2, which
  // no cosine reaches, so no direction lies within the disc.
  glUniform1f(ku.sunCos, g.sunSizeDegrees > 0.0f ? std::cos(glm::radians(g.sunSizeDegrees * 0.5f)) : 2.0f);
  glUniform3fv(ku.cloudColour, 1, glm::value_ptr(g.cloudColour));
  glUniform1f(ku.cloudCover, g.cloudCover);
  glUniform1f(ku.stars, g.stars);
  glUniform1i(ku.noise, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, noiseTexture);
  // Kept within one turn in double precision: the value grows with the game's running time.
  const double turns = static_cast<double>(material.getFloat("_Rotation", 0.0f)) / 360.0;
  // Only the part of a turn is kept: 450 degrees are 1.25 turns, so 0.25 and 1.571 radians. floor
  // makes it work for negative angles too: -90 degrees become 0.75 of a turn.
  glUniform1f(ku.rotation, static_cast<float>((turns - std::floor(turns)) * 2.0 * 3.14159265358979));
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // The sky leaves the depth buffer alone, so the transparent surfaces after it are still tested
  // against the world only.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(emptyVao);
  // A single triangle, made from the vertex number alone.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  activeSurface = nullptr;
  countDraw(1);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Draws each visible system as instanced quads turned by the camera's right and up vectors. The
// program and the blending are set when the first system with something to show turns up, so a
// view without particles changes no state.
void Renderer::Impl::drawParticles(const View& view, const Camera& camera) {
  bool programSet = false;
  const Transform& t = camera.transform();
  const glm::vec3 tint = glm::clamp(
      (environment != nullptr ? environment->settings().ambient.sky : AmbientLight{}.sky) + lightColour[0] * 0.6f,
      glm::vec3(0.0f), glm::vec3(1.0f));
  for (const Handle<ParticleSystem>& handle : world.particleSystems()) {
    const ParticleSystem* system = handle.get();
    if (system == nullptr || system->particles().empty() || (system->settings().layers & view.mask) == 0) continue;
    if (!particlesReady()) return;
    const ParticleSettings& s = system->settings();
    particleData.clear();
    for (const Particle& p : system->particles()) {
      // Share of its life that a particle has behind it. Halfway, a size from 0.2 to 1.0 stands at
      // 0.6, and the colour is mixed in the same proportion.
      const float a = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      const float size = s.startSize + (s.endSize - s.startSize) * a;
      particleData.push_back(
          {glm::vec4(p.position, size), glm::mix(s.startColour, s.endColour, a), p.velocity * s.stretch});
    }
    if (!programSet) {
      particles.use();
      glUniformMatrix4fv(pu.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
      glUniform3fv(pu.cameraPosition, 1, glm::value_ptr(view.eye));
      const glm::vec3 right = t.right();
      const glm::vec3 up = t.up();
      glUniform3fv(pu.cameraRight, 1, glm::value_ptr(right));
      glUniform3fv(pu.cameraUp, 1, glm::value_ptr(up));
      glUniform3fv(pu.tint, 1, glm::value_ptr(tint));
      glUniform3fv(pu.fogColour, 1, glm::value_ptr(fogColour));
      glUniform2fv(pu.fogRange, 1, glm::value_ptr(fogRange));
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(particleVao);
      activeSurface = nullptr;
      programSet = true;
    }
    glUniform1i(pu.streaks, s.stretch > 0.0f ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
    const std::size_t bytes = particleData.size() * sizeof(ParticleInstance);
    // A system with nothing to draw was skipped above, so there is at least one instance to
    // upload. The storage is replaced for each system, which spares the driver a wait for the
    // previous one's draw.
    if (bytes > particleCapacity) particleCapacity = std::max(bytes, particleCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleData.data());
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(particleData.size()));
    // Each quad is two triangles.
    countDraw(particleData.size() * 2);
  }
  if (programSet) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }
}

// Draws the frame's overlay list over the presented image at the window's full resolution. Runs
// after present, which would otherwise cover it, and before the list is cleared.
void Renderer::Impl::drawOverlay() {
  if (overlay.draws.empty() || overlay.indices.empty()) return;
  const glm::ivec2 size = window.drawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  overlayProgram.use();
  glUniform2f(ou.screenSize, static_cast<float>(size.x), static_cast<float>(size.y));
  glUniform1i(ou.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  const std::size_t vbytes = overlay.vertices.size() * sizeof(OverlayVertex);
  // The two buffers grow separately, each to at least double its size when it is too small.
  if (vbytes > overlayVertexCapacity) overlayVertexCapacity = std::max(vbytes, overlayVertexCapacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertexCapacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), overlay.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
  const std::size_t ibytes = overlay.indices.size() * sizeof(std::uint32_t);
  if (ibytes > overlayIndexCapacity) overlayIndexCapacity = std::max(ibytes, overlayIndexCapacity * 2);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayIndexCapacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), overlay.indices.data());
  for (const OverlayDraw& draw : overlay.draws) {
    // A draw that reaches past the index list would make GL read outside the buffer, so it is
    // skipped whole.
    if (draw.indexCount == 0 || draw.firstIndex + draw.indexCount > overlay.indices.size()) continue;
    GLuint texture = whiteTexture;
    bool flip = false;
    // The bit tells which map the id belongs to. A render texture that no camera has drawn into is
    // shown white and unflipped.
    if ((draw.texture & kRenderTextureIdBit) != 0) {
      const auto it = renderTargets.find(draw.texture);
      if (it != renderTargets.end() && it->second.drawn) {
        texture = it->second.target.colourTexture;
        flip = true;
      }
    } else if (draw.texture != 0) {
      const auto it = textures.find(draw.texture);
      if (it != textures.end()) texture = it->second.texture;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(ou.flipV, flip ? 1 : 0);
    glUniform1i(ou.alphaTexture, draw.alphaTexture ? 1 : 0);
    // A clip without width or height means no clipping, not an empty area.
    if (draw.clip.z > 0 && draw.clip.w > 0) {
      glEnable(GL_SCISSOR_TEST);
      // Clips count from the top, GL's scissor from the bottom: at a height of 1080, a clip at y
      // 100 and 200 high starts at 1080 - 100 - 200 = 780.
      glScissor(draw.clip.x, size.y - draw.clip.y - draw.clip.w, draw.clip.z, draw.clip.w);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                   byteOffset(draw.firstIndex * sizeof(std::uint32_t)));
    ++stats.overlayDrawCalls;
    stats.overlayTriangles += draw.indexCount / 3;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// ---- Renderer

Renderer::Renderer(Window& window, RenderWorld& world, Engine& engine)
    : impl_(std::make_unique<Impl>(window, world)), engine_(engine) {}

// Registers the renderer with the engine only after init has succeeded, as a system to be called
// each frame and as the OverlayTarget service. The engine gets plain pointers; the returned
// unique_ptr is the one owner.
Result<std::unique_ptr<Renderer>> Renderer::create(Window& window, RenderWorld& world, Engine& engine) {
  std::unique_ptr<Renderer> renderer(new Renderer(window, world, engine));
  if (Status s = renderer->impl_->init(); !s) return fail(s.error());
  engine.addSystem(*renderer);
  engine.services().provide<OverlayTarget>(renderer.get());
  return renderer;
}

// Leaves the engine before impl_ goes, so that no frame reaches a renderer without its GL objects.
// The service is withdrawn only if it is still this one, since another may have taken its place.
Renderer::~Renderer() {
  engine_.removeSystem(*this);
  if (engine_.services().get<OverlayTarget>() == this) engine_.services().provide<OverlayTarget>(nullptr);
}

void Renderer::onFrameRender(Engine& engine) { impl_->frame(engine); }

const FrameStats& Renderer::stats() const { return impl_->stats; }

// Builds a text report on what the main camera's last view takes in, for finding out where
// triangles go. It repeats drawWorld's culling on the CPU and draws nothing, so the batches and
// renderers are those of now while the view is that of the last frame.
std::string Renderer::describeMainView() const {
  const Impl& r = *impl_;
  if (!r.mainView) return "no main camera has drawn";
  const View& view = *r.mainView;
  const Frustum frustum(view.viewProjection);
  struct Figures {
    std::uint64_t nearTriangles = 0, farTriangles = 0;
    int batches = 0;
  };
  std::map<std::string, Figures> bySource;
  struct BatchLine {
    std::uint64_t triangles;
    float distance;
    glm::vec3 size;
    std::string source;
  };
  std::vector<BatchLine> batchLines;
  std::uint64_t staticTotal = 0;
  for (const GpuBatch& batch : r.batches) {
    if ((batch.layers & view.mask) == 0) continue;
    const float distance = distanceToBox(view.eye, batch.bounds);
    if (distance > view.farClip || !frustum.intersectsBox(batch.bounds)) continue;
    // drawWorld skips these as well, so they must not appear in the figures.
    if (batch.material->transparent && batch.material->baseColour.a <= 0.0f) continue;
    const bool near = distance < view.detailMeters;
    std::uint64_t drawn = 0;
    std::string biggest;
    std::uint64_t biggestCount = 0;
    for (const StaticSource& source : batch.sources) {
      // triangles holds the near-only, shared and far-only parts in this order, like the index
      // runs of a batch. The shared part counts at any distance.
      const std::uint64_t t = source.triangles[1] + (near ? source.triangles[0] : source.triangles[2]);
      Figures& f = bySource[source.name];
      (near ? f.nearTriangles : f.farTriangles) += t;
      // Counts batches, so a source spread over four cells in view counts as four pieces.
      ++f.batches;
      drawn += t;
      // The first source wins when two have the same count.
      if (t > biggestCount) {
        biggestCount = t;
        biggest = source.name;
      }
    }
    staticTotal += drawn;
    batchLines.push_back({drawn, distance, batch.bounds.max - batch.bounds.min, biggest});
  }
  std::uint64_t dynamicTotal = 0;
  for (const Handle<MeshRenderer>& handle : r.world.dynamicRenderers()) {
    const MeshRenderer* m = handle.get();
    if (m == nullptr || !m->mesh() || m->materials().empty() || (m->layers() & view.mask) == 0) continue;
    const glm::vec4 sphere = m->worldBoundingSphere();
    if (glm::length(glm::vec3(sphere) - view.eye) - sphere.w > view.farClip) continue;
    if (!frustum.intersectsSphere(glm::vec3(sphere), sphere.w)) continue;
    Figures& f = bySource["(moving) " + m->gameObject().name()];
    // Moving things have no far version, so the whole mesh is entered as near.
    f.nearTriangles += m->mesh()->triangleCount();
    ++f.batches;
    dynamicTotal += m->mesh()->triangleCount();
  }
  // A map is ordered by name; it is copied into a list to be sorted by triangles, the largest
  // first.
  std::vector<std::pair<std::string, Figures>> sources(bySource.begin(), bySource.end());
  std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
    return a.second.nearTriangles + a.second.farTriangles > b.second.nearTriangles + b.second.farTriangles;
  });
  std::sort(batchLines.begin(), batchLines.end(),
            [](const BatchLine& a, const BatchLine& b) { return a.triangles > b.triangles; });
  std::string out = fmt::format(
      "eye ({:.0f}, {:.0f}, {:.0f}), drawn to {:.0f} m, detail to {:.0f} m: {} static "
      "triangles in {} batches, {} moving\n",
      view.eye.x, view.eye.y, view.eye.z, view.farClip, view.detailMeters, staticTotal, batchLines.size(),
      dynamicTotal);
  out += "triangles (near cells + far cells) by source, pieces:\n";
  for (const auto& [name, f] : sources) {
    // Sources whose triangles all belong to the other distance add nothing to the view.
    if (f.nearTriangles + f.farTriangles == 0) continue;
    out += fmt::format("  {:>7} = {:>6} + {:>6}  {:>4}  {}\n", f.nearTriangles + f.farTriangles, f.nearTriangles,
                       f.farTriangles, f.batches, name);
  }
  out += "largest batches (triangles, distance, size, biggest source):\n";
  // At most twelve lines, or fewer if there are fewer batches.
  for (std::size_t i = 0; i < std::min<std::size_t>(batchLines.size(), 12); ++i) {
    const BatchLine& b = batchLines[i];
    out += fmt::format("  {:>7} {:>6.0f} m  {:.0f} x {:.0f} x {:.0f} m  {}\n", b.triangles, b.distance, b.size.x,
                       b.size.y, b.size.z, b.source);
  }
  return out;
}

OverlayList& Renderer::overlay() { return impl_->overlay; }

glm::ivec2 Renderer::framebufferSize() const { return impl_->window.drawableSize(); }

// ---- OverlayTarget

namespace {

// Leaves the texture bound, so that createTexture can set its filters right after. One-channel
// rows may have any length, say 5 bytes, which GL's default alignment of 4 would misread.
void uploadTexture(GLuint texture, int width, int height, int channels, const std::uint8_t* pixels) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
  const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

TextureId Renderer::createTexture(int width, int height, int channels, const std::uint8_t* pixels, bool smooth) {
  BL_ASSERT(channels == 1 || channels == 4, "overlay textures have 1 or 4 channels");
  BL_ASSERT(width > 0 && height > 0, "a texture has pixels");
  OverlayTexture t{0, channels, {width, height}};
  glGenTextures(1, &t.texture);
  // Filters and wrapping below apply to the texture that this call has left bound. They need
  // setting once only: updateTexture replaces the pixels and keeps them.
  uploadTexture(t.texture, width, height, channels, pixels);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  TextureId id = impl_->nextTexture++;
  if ((id & kRenderTextureIdBit) != 0) id = impl_->nextTexture = 1;  // never collides with render textures in practice
  impl_->textures[id] = t;
  return id;
}

// Replaces the whole image under the same id, with a new size or channel count if need be, so
// draws that name the id need no change.
void Renderer::updateTexture(TextureId texture, int width, int height, int channels, const std::uint8_t* pixels) {
  const auto it = impl_->textures.find(texture);
  if (it == impl_->textures.end()) {
    log::warn("render: texture {} does not exist; the update is ignored", texture);
    return;
  }
  BL_ASSERT(channels == 1 || channels == 4, "overlay textures have 1 or 4 channels");
  it->second.channels = channels;
  it->second.size = {width, height};
  uploadTexture(it->second.texture, width, height, channels, pixels);
}

// An unknown id is ignored, so destroying twice does no harm. A draw that still names the id is
// shown white.
void Renderer::destroyTexture(TextureId texture) {
  const auto it = impl_->textures.find(texture);
  if (it == impl_->textures.end()) return;
  glDeleteTextures(1, &it->second.texture);
  impl_->textures.erase(it);
}

// ---- Read-back

namespace {

// Copies a framebuffer into an image with its rows turned to run from top to bottom. glReadPixels
// makes the CPU wait until the GPU has finished drawing.
PixelImage readPixels(GLuint fbo, glm::ivec2 size) {
  PixelImage image{size,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // The back buffer holds the frame just drawn. After the window has swapped its buffers the
  // content is undefined, so a screenshot belongs between drawing and swapping.
  if (fbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  // Swaps outer rows inwards: with 5 rows, 0 with 4 and 1 with 3, while the middle one stays.
  for (int y = 0; y < size.y / 2; ++y) {
    std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(size.y - 1 - y)));
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // a screenshot is opaque
  return image;
}

}  // namespace

PixelImage Renderer::readFramebuffer() const { return readPixels(0, impl_->window.drawableSize()); }

PixelImage Renderer::readRenderTexture(const RenderTexture& texture) const {
  const auto it = impl_->renderTargets.find(texture.textureId());
  // An empty image tells the caller that no camera has drawn into the texture yet; writePng
  // refuses such an image with an error.
  if (it == impl_->renderTargets.end() || !it->second.drawn) return {};
  return readPixels(it->second.target.fbo, it->second.target.size);
}

Status Renderer::saveScreenshot(const std::filesystem::path& file) const { return writePng(readFramebuffer(), file); }

}  // namespace bl
