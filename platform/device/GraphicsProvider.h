#pragma once
// What the device services need of the renderer: the graphics memory and the quality levels. The renderer implements
// it and provides it as a service (`services().provide<GraphicsProvider>(...)`); without one (headless) the device
// answers from its settings. Main thread only.

#include <string_view>

namespace bl {

class GraphicsProvider {
 public:
  // Megabytes of graphics memory; 0 when the driver does not say.
  virtual int graphicsMemoryMb() const = 0;
  virtual int qualityLevelCount() const = 0;
  virtual std::string_view qualityLevelName(int level) const = 0;
  virtual int qualityLevel() const = 0;
  // level is within 0..qualityLevelCount()-1 (the device checks). Expensive changes (a new shadow map, a
  // multisampled framebuffer) may wait for a later moment when applyExpensiveChanges is false.
  virtual void setQualityLevel(int level, bool applyExpensiveChanges) = 0;

 protected:
  ~GraphicsProvider() = default;
};

}  // namespace bl
