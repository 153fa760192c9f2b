/*
 * onEnable picks the level's objects and the first target, onUpdate aims the arrow at target_, and
 * ChangeTargetTransform swaps the target later. The level number is kept from activation and has
 * to be read before the first levelObject call, while the chapter is read afresh on each lookup.
 */
#include "missions/ArrowHandlerScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl {

// Chapters count from 0 and levels from 1: chapter 2, level 3 gives perChapter[2], child 2. Level
// 0 needs its own test, because it would pass the upper bound and then wrap to a huge child index.
GameObject* ArrowHandlerScript::levelObject(const std::vector<Handle<GameObject>>& perChapter) const {
  const int chapter = GameConstant::currentChapter;
  if (chapter < 0 || static_cast<std::size_t>(chapter) >= perChapter.size()) return nullptr;
  const GameObject* holder = perChapter[static_cast<std::size_t>(chapter)].get();
  if (holder == nullptr || levelNumber_ < 1 ||
      static_cast<std::size_t>(levelNumber_) > holder->transform().childCount())
    return nullptr;
  return &holder->transform().child(static_cast<std::size_t>(levelNumber_ - 1)).gameObject();
}

void ArrowHandlerScript::onEnable() {
  const Store* store = engine().services().get<Store>();
  levelNumber_ = store != nullptr ? store->getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault) : 1;
  arrow = engine().findWithTag("arrow");
  if (GameObject* destination = levelObject(Destination)) destination->setActive(true);
  GameObject* stop = levelObject(Stop);
  if (stop != nullptr) {
    stop->setActive(true);
  } else {
    log::warn("arrow: chapter {} level {} has no stop object", GameConstant::currentChapter, levelNumber_);
  }
  // Assigned even when null, so a target from an earlier activation does not linger.
  target_ = stop;
}

void ArrowHandlerScript::onUpdate() {
  const GameObject* goal = target_.get();
  GameObject* pointer = arrow.get();
  if (goal == nullptr || pointer == nullptr) return;
  pointer->transform().lookAt(goal->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
}

void ArrowHandlerScript::ChangeTargetTransform() { target_ = levelObject(Destination); }

}  // namespace bl
