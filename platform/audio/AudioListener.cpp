/*
 * Keeps the mixer's list of listeners in step with enabling and disabling; without a mixer
 * service, nothing happens.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

namespace bl {

void AudioListener::onEnable() {
  if (auto* mixer = engine().services().get<AudioMixer>()) mixer->addListener(*this);
}

void AudioListener::onDisable() {
  if (auto* mixer = engine().services().get<AudioMixer>()) mixer->removeListener(*this);
}

}  // namespace bl
