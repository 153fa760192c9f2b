#pragma once
// collideWithHumen: a pedestrian's trigger volume. A collider tagged "Bus" entering it stores 1 under "hitWithMan"
// and fails the level through GPScript; the failure dialog then shows the pedestrian / cargo message. Once the level
// has ended an entry does nothing, so that the flag is not left set for the next level's failure.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameplayScript;

class collideWithHumen : public Component {
 public:
  Handle<GameplayScript> GPScript;

  void onTriggerEnter(const Collider& other) override;
};

}  // namespace bl
