#pragma once
// ChapterTitle: the chosen chapter's title (GameConstant::currentChapter) over the level list; the first title for
// a chapter without one. Only reads; sets the text when the chapter changes.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Text;

class ChapterTitle : public Component {
 public:
  Handle<Text> label;
  std::vector<std::string> titles;  // per chapter

  void onEnable() override;
  void onUpdate() override;

 private:
  void refresh();
  int shown_ = -1;
};

}  // namespace bl
