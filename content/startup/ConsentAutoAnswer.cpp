#include "content/startup/ConsentAutoAnswer.h"

#include "content/startup/ConsentDialog.h"
#include "content/startup/StartupScene.h"
#include "platform/core/Log.h"

namespace bl::content {

void ConsentAutoAnswer::onFrameEnd(Engine& engine) {
  if (done_) return;
  // The dialog only shows in the start-up scene; once another scene runs there is nothing left to answer.
  if (engine.activeScene().name() != kStartupSceneName) {
    done_ = true;
    return;
  }
  const GameObject* button = engine.find(yes_ ? kConsentYesPath : kConsentNoPath);
  if (button == nullptr) return;  // not shown (yet, or ever)
  clicked_ = pointer_.click(*button);
  done_ = clicked_;
  if (clicked_) log::info("consent: answering {} through the dialog's button", yes_ ? "Yes" : "No");
}

}  // namespace bl::content
