#pragma once
// TextAnimation: types `arr` into `MyText` letter by letter when activated, appending to what the text already shows:
// each letter is added, the object's audio source (the click, at volume 0.1) plays, then 0.1 s of game time passes.
// The first letter comes at once; an empty `arr` types nothing and clicks never. Deactivating stops the typing.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Text;

class TextAnimation : public Component {
 public:
  static constexpr float kLetterSeconds = 0.1f;
  static constexpr float kClickVolume = 0.1f;

  std::string arr;
  Handle<Text> MyText;

  void onEnable() override;

 private:
  Routine type();
};

}  // namespace bl
