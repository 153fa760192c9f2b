/*
 * Types a string into a text element with a routine that adds one character, clicks and waits,
 * until the string or the text element is gone.
 */
#include "missions/TextAnimation.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace bl {

void TextAnimation::onEnable() {
  startRoutine(type());
  if (auto* click = gameObject().getComponent<AudioSource>()) click->setVolume(kClickVolume);
}

Routine TextAnimation::type() {
  std::string shown;
  for (const char letter : arr) {
    Text* text = MyText.get();
    if (text == nullptr) co_return;
    // Read afresh for each letter, so text set elsewhere during the wait is kept.
    shown = text->text();
    shown.push_back(letter);
    text->setText(shown);
    if (auto* click = gameObject().getComponent<AudioSource>()) click->play();
    co_await seconds(kLetterSeconds);
  }
}

}  // namespace bl
