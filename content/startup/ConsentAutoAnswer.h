#pragma once
// ConsentAutoAnswer: answers the consent dialog for a player who is not there (`--consent yes|no`, the autopilot),
// by clicking its Yes or No button through a virtual pointer, exactly as a finger would, once the dialog shows. When
// the dialog never shows (the question was answered in an earlier run), it does nothing.
// An EngineSystem: add it after the UiSystem. It looks for the dialog at the end of each frame while the start-up
// scene runs, and stops looking once another scene does. Main thread only.

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"

namespace bl::content {

class ConsentAutoAnswer final : public EngineSystem {
 public:
  ConsentAutoAnswer(UiSystem& ui, bool yes) : pointer_(ui, kPointerId), yes_(yes) {}

  void onFrameEnd(Engine& engine) override;
  bool clicked() const { return clicked_; }

 private:
  static constexpr int kPointerId = 101;  // apart from the autopilot's own virtual pointer

  VirtualPointer pointer_;
  bool yes_;
  bool clicked_ = false;
  bool done_ = false;
};

}  // namespace bl::content
