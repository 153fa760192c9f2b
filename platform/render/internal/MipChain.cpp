/*
 * Halves a square byte image on the CPU, reading each level from the one before it: size 4 gives
 * levels of 16, 4 and 1 texels, size 1 just the copy.
 */
#include "platform/render/internal/MipChain.h"

#include "platform/core/Assert.h"

namespace bl::render_detail {

std::vector<std::vector<std::uint8_t>> mipChain(const std::vector<std::uint8_t>& image, int size) {
  BL_ASSERT(size > 0 && (size & (size - 1)) == 0, "a mip chain is made from a power-of-two square");
  BL_ASSERT(image.size() == static_cast<std::size_t>(size) * static_cast<std::size_t>(size), "size x size texels");
  std::vector<std::vector<std::uint8_t>> levels{image};
  for (int above = size; above > 1; above /= 2) {
    const std::vector<std::uint8_t>& from = levels.back();
    const int half = above / 2;
    std::vector<std::uint8_t> level(static_cast<std::size_t>(half) * static_cast<std::size_t>(half));
    const auto at = [&](int x, int y) { return static_cast<int>(from[static_cast<std::size_t>(y * above + x)]); };
    for (int y = 0; y < half; ++y) {
      for (int x = 0; x < half; ++x) {
        const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
        // Adding 2 rounds to nearest: a sum of 2 gives 1, and four 255s give 1022 / 4 = 255, which
        // still fits the byte.
        level[static_cast<std::size_t>(y * half + x)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
    // Must come last: growing `levels` may move its elements and leave `from` dangling.
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace bl::render_detail
