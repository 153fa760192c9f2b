/*
 * Puts the current chapter's title into a label, on activation and on a later update when the
 * chapter differs from shown_.
 */
#include "menus/ChapterTitle.h"

#include "platform/ui/Text.h"
#include "state/GameConstant.h"

namespace bl {

void ChapterTitle::onEnable() {
  shown_ = -1;
  refresh();
}

void ChapterTitle::onUpdate() { refresh(); }

void ChapterTitle::refresh() {
  const int chapter = GameConstant::currentChapter;
  // Without a label shown_ stays as it is, so the title is still written once a label is there.
  if (chapter == shown_ || !label) return;
  shown_ = chapter;
  label->setText(chapter >= 0 && static_cast<std::size_t>(chapter) < titles.size()
                     ? titles[static_cast<std::size_t>(chapter)]
                 : titles.empty() ? std::string()
                                  : titles.front());
}

}  // namespace bl
