/*
 * Counts the active children, sizes a centred block for them and gives each the next cell. The
 * count of the last layout is remembered, so onLateUpdate rebuilds only when it changes; swapping
 * one active child for another needs an explicit rebuild.
 */
#include "menus/GridLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bl {

namespace {

std::size_t activeChildren(const Transform& node) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < node.childCount(); ++i) count += node.child(i).gameObject().activeSelf() ? 1 : 0;
  return count;
}

}  // namespace

void GridLayout::rebuild() {
  const Transform& node = transform();
  const std::size_t count = activeChildren(node);
  laidOut_ = count;
  if (count == 0) return;
  const std::size_t perRow = static_cast<std::size_t>(std::max(columns, 1));
  // Rounds up: 7 children at 5 per row give (7 + 4) / 5 = 2 rows.
  const std::size_t rows = (count + perRow - 1) / perRow;
  const std::size_t usedColumns = std::min(count, perRow);
  const glm::vec2 block{static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
  std::size_t slot = 0;
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    GameObject& child = node.child(i).gameObject();
    if (!child.activeSelf()) continue;
    RectTransform* rect = child.getComponent<RectTransform>();
    const std::size_t column = slot % perRow;
    const std::size_t row = slot / perRow;
    // Advanced before the null check, so a child without a RectTransform leaves its cell empty.
    ++slot;
    if (rect == nullptr) continue;
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->setPivot({0.5f, 0.5f});
    rect->setSizeDelta(cellSize);
    // With five 180-wide cells and spacing 16 the block is 964 wide, so the centres run from -392
    // in steps of 196 to 392.
    rect->setAnchoredPosition(
        {-0.5f * block.x + (static_cast<float>(column) + 0.5f) * cellSize.x + static_cast<float>(column) * spacing.x,
         0.5f * block.y - (static_cast<float>(row) + 0.5f) * cellSize.y - static_cast<float>(row) * spacing.y});
  }
}

void GridLayout::onLateUpdate() {
  if (activeChildren(transform()) != laidOut_) rebuild();
}

}  // namespace bl
