#include "menus/ExitDialogHandler.h"

#include "ads/AdsUtility.h"
#include "platform/core/Engine.h"

namespace bl {

namespace {
// The exit prompt asks with a value that names no placement.
constexpr auto kExitPromptPlacement = static_cast<AdPlacement>(0);
}  // namespace

void ExitDialogHandler::ShowAd() {
  AdsUtility::showAd(kExitPromptPlacement);
  engine().requestQuit(0);
}

void ExitDialogHandler::ExitDialogue() {
  AdsUtility::showAd(kExitPromptPlacement);
  gameObject().setActive(false);
}

}  // namespace bl
