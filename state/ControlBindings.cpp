/*
 * Turns the stored text into bindings and back. An absent, empty or unparsable text gives the
 * defaults, and reading leaves the store as it was.
 */
#include "state/ControlBindings.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

InputBindings storedBindings(const Store& store) {
  const std::string text = store.getString(keys::kKeyBindings, keys::kKeyBindingsDefault);
  if (text.empty()) return InputBindings::defaults();
  Result<InputBindings> parsed = InputBindings::fromText(text);
  if (!parsed) {
    log::warn("\"{}\": {}; the default controls are used", keys::kKeyBindings, parsed.error());
    return InputBindings::defaults();
  }
  return std::move(parsed.value());
}

void useBindings(Engine& engine, Store& store, const InputBindings& bindings) {
  // Empty text reads back through InputBindings::defaults(), so a save with default controls
  // follows a later change to those defaults.
  store.setString(keys::kKeyBindings, bindings == InputBindings::defaults() ? std::string() : bindings.toText());
  if (InputSystem* input = engine.services().get<InputSystem>()) input->setBindings(bindings);
}

}  // namespace bl
