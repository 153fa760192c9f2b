#pragma once
// DetectionScript: wired fields and no behaviour, as the scenes have it.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class DetectionScript : public Component {
 public:
  Handle<GameObject> fail_dialog;
  Handle<GameObject> pakringPointScript;
};

}  // namespace bl
