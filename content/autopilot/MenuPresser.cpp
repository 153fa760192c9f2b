/*
 * Holds back each press until the pause since the last one is over and the target passes the hit
 * test, then sends it as a click of a virtual pointer. press() moves both timestamps only when it
 * really clicks, so a refused call can be repeated on the next frame. advertShowing() closes an
 * interstitial through the same press(), so that may take several calls.
 */
#include "content/autopilot/MenuPresser.h"

#include <cmath>

#include "platform/adservice/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"

namespace bl::content {

MenuPresser::MenuPresser(Engine& engine, int pointerId) : engine_(engine) {
  if (UiSystem* ui = engine.services().get<UiSystem>()) pointer_ = std::make_unique<VirtualPointer>(*ui, pointerId);
}

MenuPresser::~MenuPresser() = default;

bool MenuPresser::pressable(const GameObject* button) const {
  const UiSystem* ui = engine_.services().get<UiSystem>();
  if (button == nullptr || ui == nullptr || !button->activeInHierarchy()) return false;
  const auto* rect = button->getComponent<RectTransform>();
  const auto* widget = button->getComponent<Button>();
  // An object without a Button component still passes, provided it has a RectTransform and is the
  // click target at its centre.
  if (rect == nullptr || (widget != nullptr && !widget->isInteractable())) return false;
  // Not while it pops in: the intro animations grow the buttons from nothing (a pulse above full size is fine).
  if (button->transform().lossyScale().x < 0.98f) return false;
  return ui->clickTargetAt(rect->screenCenter()) == button;
}

bool MenuPresser::press(GameObject* button) {
  if (pointer_ == nullptr) return false;
  const double now = engine_.time().unscaledTime();
  // lastPress_ starts at -1, so the first press skips the pause; after one at 10.0 s the next is
  // accepted from 10.25 s.
  if (lastPress_ >= 0.0 && now - lastPress_ < kPressIntervalSeconds) return false;
  if (!pressable(button)) return false;
  lastPress_ = now;
  lastAction_ = now;
  pointer_->click(*button);
  return true;
}

bool MenuPresser::advertShowing() {
  const AdService* ads = engine_.services().get<AdService>();
  if (ads == nullptr || !ads->shownAd()) return false;
  if (ads->shownAd()->kind == AdKind::Interstitial) {
    if (GameObject* overlay = engine_.find("AdOverlay")) {
      if (Transform* close = overlay->transform().find("Card/Close")) press(&close->gameObject());
    }
  } else {
    lastAction_ = engine_.time().unscaledTime();  // watching
  }
  return true;
}

}  // namespace bl::content
