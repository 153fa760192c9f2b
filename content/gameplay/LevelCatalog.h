#pragma once
// LevelCatalog: the chapters the gameplay scene was built from (routes and bays, for the autopilot). Read-only.

#include <memory>
#include <vector>

#include "content/levels/LevelData.h"
#include "platform/core/Component.h"

namespace bl::content {

class LevelCatalog : public Component {
 public:
  explicit LevelCatalog(std::shared_ptr<const std::vector<ChapterData>> chapters) : chapters_(std::move(chapters)) {}
  const std::vector<ChapterData>& chapters() const { return *chapters_; }
  // Null when the chapter or level does not exist.
  const LevelData* level(int chapter, int level) const;

 private:
  std::shared_ptr<const std::vector<ChapterData>> chapters_;
};

}  // namespace bl::content
