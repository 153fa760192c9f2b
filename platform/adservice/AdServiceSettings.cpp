/*
 * Turns a mode name into settings by taking the struct's defaults and changing the one field that
 * sets the mode apart. Names must match exactly, so "Ready" is an error.
 */
#include "platform/adservice/AdServiceSettings.h"

#include <string>

namespace bl {

Result<AdServiceSettings> adServiceSettingsFor(std::string_view mode) {
  AdServiceSettings settings;
  if (mode == "ready") return settings;
  if (mode == "slow") {
    settings.readyDelaySeconds = 10.0f;
    return settings;
  }
  if (mode == "none") {
    settings.readyDelaySeconds.reset();
    return settings;
  }
  if (mode == "nofill") {
    settings.fill = 0.0f;
    return settings;
  }
  return fail("--ads: unknown mode \"" + std::string(mode) + "\" (use ready, slow, none or nofill)");
}

}  // namespace bl
