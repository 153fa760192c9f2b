#pragma once
// Small helpers the menu components share: null-safe activation, the click rule, links and services.
// Internal to menus/.

#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "state/PlayerPrefTags.h"

namespace bl {

class Engine;
class Store;
class TweenSystem;

namespace menus_detail {

inline void setActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

// The click rule: the click sounds only while sound effects are on ("Music").
inline void playClick(const Handle<AudioSource>& click) {
  if (PlayerPrefTags::isMusicOn && click) click->play();
}

inline void play(const Handle<AudioSource>& source) {
  if (source) source->play();
}

// Opens a link in the device's browser: through the LinkHandler service (the one the ads facade uses), else the
// Device service. An empty link, no way to open it, or a refused link writes a log line naming `what`.
void openLink(Engine& engine, std::string_view url, std::string_view what);

// Sets the graphics quality level through the Device service, and on the RenderWorld when no renderer answers the
// device (headless runs keep the level there).
void setQualityLevel(Engine& engine, int level, bool applyExpensiveChanges);

Store& store(const Engine& engine);
// Null (and one log line per caller) when the game runs without tweens.
TweenSystem* tweens(const Engine& engine, std::string_view who);

}  // namespace menus_detail
}  // namespace bl
