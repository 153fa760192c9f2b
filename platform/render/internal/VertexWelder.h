#pragma once
// Internal: merges the bit-identical vertices of an indexed mesh. Flat meshes come with three vertices per
// triangle; a face's triangles (a quad's two) share a normal and colour, so welding them lets software GL shade a
// shared vertex once instead of per triangle. The faces draw the same pixels: a welded vertex carries exactly what
// each of its copies did. Pure CPU, so tests can check it without GL.

#include <cstdint>
#include <vector>

#include "platform/render/internal/StaticBatcher.h"

namespace bl {

// Keeps the first of each set of equal vertices, in the order they first appear, and points the indices at it.
void weldVertices(std::vector<StaticVertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace bl
