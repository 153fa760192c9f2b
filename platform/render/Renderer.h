#pragma once
// Renderer: draws the RenderWorld with OpenGL 3.3 core (inside GLES 3.0) each frame, then the 2D overlay.
//
// Frame (onFrameRender): apply the quality level; rebuild the merged static meshes if they changed; advance the
// particles; draw the main camera's shadow map; draw every enabled camera in depth order into its target (the
// window's world image at the quality's resolution scale, or the window itself at full scale without anti-aliasing,
// or its render texture), each with opaque surfaces, sky, transparent surfaces far to near, then particles; put the
// world image (if any) on the window; draw the overlay on top and clear it. The frame is shown by Window::swap, after
// which readFramebuffer no longer sees it.
//
// It adds itself to the engine as a system and provides itself as the OverlayTarget service; both end with it. It
// must be destroyed before its Window, its RenderWorld and the Engine. Main thread only, with the Window's context
// current. Steady frames allocate nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Result.h"
#include "platform/render/Overlay.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTexture.h"

namespace bl {

class Camera;
class RenderWorld;
class Window;

struct CameraFrameStats {
  Handle<Camera> camera;
  int drawCalls = 0;
  std::uint64_t triangles = 0;
};

struct FrameStats {
  std::vector<CameraFrameStats> cameras;  // in drawing order
  int shadowDrawCalls = 0;
  std::uint64_t shadowTriangles = 0;
  int overlayDrawCalls = 0;
  std::uint64_t overlayTriangles = 0;
  int staticBatches = 0;
  // Merged static batches whose light (worked out on the CPU, not per frame) was worked out this frame: when they
  // are made, and once the scene's light has changed and held for a frame.
  int staticBatchesRelit = 0;
  // Draw calls of the main camera (or of the first camera drawn when none is tagged), 0 when no camera drew.
  int mainCameraDrawCalls = 0;
  // What the quality level left in force this frame.
  glm::ivec2 worldImageSize{0};  // pixels of the window's world image
  bool worldInWindow = false;    // the world drawn straight into the window's framebuffer (no image of its own)
  int antiAliasingSamples = 0;
  int shadowMapSize = 0;  // 0: no shadows
};

class Renderer final : public EngineSystem, public OverlayTarget {
 public:
  // Compiles the shaders and makes the fixed GL objects; the error carries the driver's message.
  static Result<std::unique_ptr<Renderer>> create(Window& window, RenderWorld& world, Engine& engine);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void onFrameRender(Engine& engine) override;

  TextureId createTexture(int width, int height, int channels, const std::uint8_t* pixels, bool smooth) override;
  void updateTexture(TextureId texture, int width, int height, int channels, const std::uint8_t* pixels) override;
  void destroyTexture(TextureId texture) override;
  OverlayList& overlay() override;
  glm::ivec2 framebufferSize() const override;

  const FrameStats& stats() const;
  // What the main camera's last view drew of the static batches and the moving renderers, by source (the
  // renderers' object names) and by batch: a few lines for the debug log, allocated when asked.
  std::string describeMainView() const;
  // The window's framebuffer as the last frame left it (call before Window::swap).
  PixelImage readFramebuffer() const;
  // A render texture as last drawn; empty when no camera has drawn into it yet.
  PixelImage readRenderTexture(const RenderTexture& texture) const;
  // readFramebuffer() as a PNG; the error names the file.
  Status saveScreenshot(const std::filesystem::path& file) const;

  struct Impl;

 private:
  Renderer(Window& window, RenderWorld& world, Engine& engine);
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
};

}  // namespace bl
