#pragma once
// Internal: a mipmap chain made on the CPU for a square single-channel image. A software driver's
// glGenerateMipmap draws each level with shaders it must compile first, a cost paid before the first frame.

#include <cstdint>
#include <vector>

namespace bl::render_detail {

// Levels from the image itself (size x size, size a power of two) down to 1 x 1; each texel of a level is the
// rounded mean of the 2 x 2 texels above it.
std::vector<std::vector<std::uint8_t>> mipChain(const std::vector<std::uint8_t>& image, int size);

}  // namespace bl::render_detail
