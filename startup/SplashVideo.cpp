/*
 * Plays at most one splash clip, activates the consent object and requests the main menu once
 * consent is settled. The steps run as one routine started by onStart, which pauses while the clip
 * plays and again for a frame before it reads the stored answer. The menu request comes from that
 * routine or from the consent component, whichever calls OnConsent first.
 */
#include "startup/SplashVideo.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

std::string_view SplashVideo::chosenClip() const {
  // The flags are tested in this order and the first true one wins, so ormelSplash hides the rest.
  if (ormelSplash) return "Ormel.mp4";
  if (krvSplash) return "KRV.mp4";
  if (merixSplash) return "Merix.mp4";
  if (draskelSplash) return "Draskel.mp4";
  if (bQNSplash) return "BQN.mp4";
  return {};
}

void SplashVideo::onStart() { startRoutine(playThenHandOver()); }

Routine SplashVideo::playThenHandOver() {
  if (const std::string_view clip = chosenClip(); !clip.empty()) {
    Device* device = engine().services().get<Device>();
    if (device == nullptr) {
      log::warn("splash: no device to play \"{}\" on; skipped", clip);
    } else if (Status played = device->video().play(clip, VideoCancel::OnInput); !played) {
      log::warn("splash: \"{}\" cannot be played: {}", clip, played.error());
    } else {
      co_await until([device] { return !device->video().isPlaying(); });
    }
  }

  if (GameObject* consentObject = consent.get()) {
    consentObject->setActive(true);
  } else {
    log::error("splash: no consent object is wired; the consent question cannot be asked");
  }
  // The consent component starts next frame and only then leaves the scene; a load requested now would be applied
  // first and take it down with the start-up scene.
  co_await nextFrame();

  const Store& store = engine().services().require<Store>();
  if (store.getInt(keys::kConsentAccepted, keys::kConsentAcceptedDefault) == 1) OnConsent();
}

void SplashVideo::OnConsent() {
  // On a later run the consent component calls this and the routine can call it again, so the flag
  // keeps it to one scene load.
  if (mainMenuRequested_) return;
  mainMenuRequested_ = true;
  engine().scenes().loadScene(kMainMenuBuildIndex);
}

}  // namespace bl
