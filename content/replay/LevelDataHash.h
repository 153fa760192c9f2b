#pragma once
// The hash a replay keeps of what its level was made of: the chapter file's world (everything but its levels), the
// level's own entry, both as parsed (so formatting and key order do not count), and the vehicle's figures (its
// body's shape and its tuning). A change to any of them changes how a run plays, and the replay refuses to play.

#include <cstdint>
#include <filesystem>

#include "platform/core/Result.h"

namespace bl::content {

// The error names the chapter file, or says that it has no such level.
Result<std::uint64_t> levelDataHash(const std::filesystem::path& assetsDir, int chapter, int level, int vehicle);

}  // namespace bl::content
