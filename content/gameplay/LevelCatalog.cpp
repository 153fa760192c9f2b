/*
 * Finds a level by chapter index from 0 and level number from 1, so level 1 is element 0 of its
 * chapter.
 */
#include "content/gameplay/LevelCatalog.h"

namespace bl::content {

const LevelData* LevelCatalog::level(int chapter, int level) const {
  if (chapter < 0 || chapter >= static_cast<int>(chapters_->size())) return nullptr;
  const ChapterData& c = (*chapters_)[static_cast<std::size_t>(chapter)];
  if (level < 1 || level > static_cast<int>(c.levels.size())) return nullptr;
  return &c.levels[static_cast<std::size_t>(level - 1)];
}

}  // namespace bl::content
