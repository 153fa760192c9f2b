#pragma once
// ExitDialogHandler: the exit prompt's two buttons. Both first request an interstitial with placement value 0; quit
// then ends the game at once (an advert not already on screen is not seen), stay closes the prompt.

#include "platform/core/Component.h"

namespace bl {

class ExitDialogHandler : public Component {
 public:
  void ShowAd();        // quit
  void ExitDialogue();  // stay
};

}  // namespace bl
