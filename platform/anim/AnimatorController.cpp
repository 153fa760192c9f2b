/*
 * Checks by linear search that the names in a controller resolve, stopping at the first that does
 * not, so that Animator can turn them into indices without handling failures.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace bl {

Status AnimatorController::validate() const {
  auto hasParameter = [this](const std::string& name) {
    return std::any_of(parameters.begin(), parameters.end(),
                       [&](const AnimatorParameter& p) { return p.name == name; });
  };
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& layer = layers[l];
    // The index is included because layer names are not checked for being unique or filled in.
    const std::string where = "layer " + std::to_string(l) + " \"" + layer.name + "\"";
    auto hasState = [&layer](const std::string& name) {
      return std::any_of(layer.states.begin(), layer.states.end(),
                         [&](const AnimatorState& s) { return s.name == name; });
    };
    // An animator always has a current state in each layer, so an empty layer cannot run.
    if (layer.states.empty()) return fail(where + ": no states");
    if (!hasState(layer.defaultState)) return fail(where + ": no default state named \"" + layer.defaultState + "\"");
    for (const AnimatorTransition& t : layer.transitions) {
      // An empty `from` means any state and has no name to look up.
      if (!t.from.empty() && !hasState(t.from))
        return fail(where + ": a transition starts at no state \"" + t.from + "\"");
      if (!hasState(t.to)) return fail(where + ": a transition leads to no state \"" + t.to + "\"");
      for (const AnimatorCondition& c : t.conditions) {
        if (!hasParameter(c.parameter))
          return fail(where + ": a transition tests no parameter \"" + c.parameter + "\"");
      }
    }
  }
  return {};
}

}  // namespace bl
