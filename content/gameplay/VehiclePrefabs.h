#pragma once
// The nine vehicles a player can drive, built inactive for FinalSelectedBus to choose from:
//   1-3  one shared bus body ("Bus": rigid body, controller, camera config) with three body variants as children:
//        a yellow city bus, a blue express bus with a roof pod, a green hybrid with a rounded nose;
//   4    a white coach, 5 a red double-decker, 6 a green minibus, 7 a blue articulated-look city bus,
//   8    an orange flatbed truck, 9 a silver tanker.
// Each vehicle has its tuning and follow-camera distance and height, turning wheels, a blob shadow, headlights
// (tagged "FrontLight", off), blinking indicators ("BL_Indicator", "BR_Indicator", off), a looping engine sound with
// BusEngineSoundHandler, a body collider tagged "Bus" and a roof collider tagged "Car" (the hazards that test "Car"),
// and a minimap dot.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/gameplay/WorldPalette.h"
#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace bl {
class AudioClip;
}

namespace bl::content {

// Cameras, minimap and mirror draw by layers: the dots are seen only from above.
inline constexpr std::uint32_t kMinimapLayer = 2u;

struct Fleet {
  GameObject* bus = nullptr;                     // the shared body of vehicles 1-3
  std::array<GameObject*, 10> vehicles{};        // [1..3] body variants, [4..9] vehicles; [0] unused
  std::vector<Handle<GameObject>> engineSounds;  // every engine-sound object, for AllEngineSounds
  std::vector<Handle<GameObject>> minimapDots;   // one per drivable body
};

// Builds every vehicle under parent, inactive. engineClip may be null (no sound library).
Fleet buildFleet(Scene& scene, Transform& parent, WorldPalette& palette, std::shared_ptr<const AudioClip> engineClip);

// The red car of the vehicle-switch level, drivable like the fleet (frozen at first, the body "Bus", the roof "Car",
// lamps, turning wheels, engine sound, minimap dot), and its look alone, for its scripted copies.
GameObject& buildSwitchCar(Scene& scene, Transform& parent, WorldPalette& palette,
                           std::shared_ptr<const AudioClip> engineClip);
GameObject& buildSwitchCarLook(Scene& scene, Transform& parent, const std::string& name, WorldPalette& palette);

}  // namespace bl::content
