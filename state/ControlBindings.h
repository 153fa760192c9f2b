#pragma once
// The player's desktop keys and gamepad buttons, kept in the store under "KeyBindings" as InputBindings text; an
// empty or absent value is the defaults. A damaged value gives the defaults and a log line naming the key and the
// entry, so a hand-edited save never leaves the game without controls.

#include "platform/input/InputBindings.h"

namespace bl {

class Engine;
class Store;

InputBindings storedBindings(const Store& store);
// Stores the bindings (the defaults as the empty text) and hands them to the engine's input system, if any.
void useBindings(Engine& engine, Store& store, const InputBindings& bindings);

}  // namespace bl
