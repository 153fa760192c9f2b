#include "content/menu/BuildOnOpen.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bl::content::menu {

void BuildOnOpen::onEnable() {
  if (!build_) return;
  // Cleared first: whatever the build activates must not run it again.
  const std::function<void(GameObject&)> run = std::move(build_);
  build_ = nullptr;
  // As in a scene build: the new components' hooks run once all of them are wired.
  const Engine::DeferredHooks wiring = engine().deferHooks();
  run(gameObject());
}

}  // namespace bl::content::menu
