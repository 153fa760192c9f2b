#pragma once
// A headless engine with the input and UI systems, a canvas at the 1280 x 720 reference on a 1280 x 720 screen
// (one UI unit per pixel), a virtual pointer, and a fake overlay target that records what the UI draws.

#include <map>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

class FakeOverlayTarget : public OverlayTarget {
 public:
  struct Texture {
    int width, height, channels;
    std::vector<std::uint8_t> pixels;
  };

  TextureId createTexture(int width, int height, int channels, const std::uint8_t* pixels, bool) override {
    const TextureId id = next_++;
    textures[id] = {width, height, channels,
                    std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width * height * channels))};
    ++created;
    return id;
  }
  void updateTexture(TextureId texture, int width, int height, int channels, const std::uint8_t* pixels) override {
    textures[texture] = {
        width, height, channels,
        std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width * height * channels))};
  }
  void destroyTexture(TextureId texture) override {
    textures.erase(texture);
    ++destroyed;
  }
  OverlayList& overlay() override { return list; }
  glm::ivec2 framebufferSize() const override { return size; }

  OverlayList list;
  glm::ivec2 size{1280, 720};
  std::map<TextureId, Texture> textures;
  int created = 0;
  int destroyed = 0;

 private:
  TextureId next_ = 1;
};

class UiFixture : public EngineFixture {
 protected:
  InputSystem input;
  UiSystem ui{engine};
  VirtualPointer pointer{ui};
  Handle<GameObject> canvas;

  UiFixture() {
    engine.addSystem(input);
    engine.addSystem(ui);
    engine.services().provide<InputSystem>(&input);
    engine.services().provide<UiSystem>(&ui);
  }
  ~UiFixture() override {
    // The systems go before the engine, which would otherwise still call them while it tears down.
    engine.scenes().unloadAll();
    engine.removeSystem(ui);
    engine.removeSystem(input);
  }

  // An empty scene holding one canvas.
  void makeCanvas() {
    loadScene("UiTest", [this](Scene& s) {
      GameObject& c = s.createObject("Canvas");
      c.addComponent<RectTransform>();
      c.addComponent<Canvas>();
      canvas = c;
    });
  }

  // A child of parent with a RectTransform centred at position (from the parent's centre) of the given size.
  GameObject& element(const char* name, glm::vec2 position, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject& o = engine.activeScene().createObject(name, &(parent != nullptr ? *parent : *canvas).transform());
    auto& rect = o.addComponent<RectTransform>();
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return o;
  }
  Image& imageElement(const char* name, glm::vec2 position, glm::vec2 size, GameObject* parent = nullptr) {
    return element(name, position, size, parent).addComponent<Image>();
  }

  void useOverlay(FakeOverlayTarget& target) { engine.services().provide<OverlayTarget>(&target); }
};

}  // namespace bl::test
