#pragma once
// CurrencyTweener: coins that fly to a counter. Each AddCurrency creates currencyAmount coins from the template
// below this object, then, one second of real time later, flies every coin made so far to the counter's anchored
// position (adjusted to whole pixels), each over a random 0.25 to 0.5 seconds, one coin per frame. Coins are never
// removed: a second call flies the first call's coins again with the new ones. Activation starts an empty pool.
// Needs the TweenSystem service. Main thread only.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace bl {

class RectTransform;

class CurrencyTweener : public Component {
 public:
  static constexpr float kFlightDelaySeconds = 1.0f;
  static constexpr float kShortestFlightSeconds = 0.25f;
  static constexpr float kLongestFlightSeconds = 0.5f;

  // Makes one coin (an object with a RectTransform) under the given parent.
  using Template = std::function<GameObject&(Transform& parent)>;

  Handle<RectTransform> targetTransform;
  Template currencyTemplate;
  int currencyAmount = 0;

  void onEnable() override;
  void AddCurrency();

  std::size_t coinCount() const { return currencyPool.size(); }

 private:
  Routine fly();

  std::vector<Handle<RectTransform>> currencyPool;
};

}  // namespace bl
