#include "content/startup/ConsentAutoAnswer.h"

#include "content/startup/ConsentDialog.h"
#include "platform/core/Log.h"

namespace bl::content {

void ConsentAutoAnswer::onFrameEnd(Engine& engine) {
  if (clicked_) return;
  const GameObject* button = engine.find(yes_ ? kConsentYesPath : kConsentNoPath);
  if (button == nullptr) return;  // not shown (yet, or ever)
  clicked_ = pointer_.click(*button);
  if (clicked_) log::info("consent: answering {} through the dialog's button", yes_ ? "Yes" : "No");
}

}  // namespace bl::content
