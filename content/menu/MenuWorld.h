#pragma once
// The main menu's 3D world: a sunny street with a bus at its stop behind the title screen, filmed by the menu camera
// along a loop of cuts under a turning sky, and, far from it, the garage's showroom: a lit set with a turntable and
// the row of the nine vehicles, seen by its own camera while the garage is open.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace bl {
class RotateCar;
}

namespace bl::content::menu {

// The layer only the garage's camera draws.
inline constexpr std::uint32_t kGarageLayer = 8u;

struct MenuWorld {
  GameObject* vehiclestuff = nullptr;  // the showroom, inactive
  GameObject* buses = nullptr;         // the row: vehicle n at x = 10 (n - 1)
  std::vector<GameObject*> states;     // vehicle n's StatesHandler at n - 1
  std::vector<RotateCar*> turntables;  // vehicle n's at n - 1
};

MenuWorld buildMenuWorld(Scene& scene);

}  // namespace bl::content::menu
