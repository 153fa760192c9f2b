/*
 * Lights as many stars as the stored best result.
 */
#include "menus/LevelCardStars.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/Stars.h"

namespace bl {

void LevelCardStars::onEnable() {
  const std::optional<int> best = stars::best(engine().services().require<Store>(), chapter, level);
  menus_detail::setActive(row, best.has_value());
  for (std::size_t i = 0; i < lit.size(); ++i) {
    // A best of 2 lights indexes 0 and 1 and darkens index 2.
    menus_detail::setActive(lit[i], best.has_value() && static_cast<int>(i) < *best);
  }
}

}  // namespace bl
