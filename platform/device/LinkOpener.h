#pragma once
// Opening a link in the desktop's browser or mail program. The link goes to the opener program (xdg-open) as one
// argument through posix_spawnp: no shell ever sees it, so spaces, quotes or ';' in it are just characters of the
// link. Only the schemes the game uses are let through (http, https, mailto, market); anything else, an empty link
// or one with control characters is refused with an error that says why. The children are reaped without
// blocking. Main thread only.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bl {

// Ok when url may be opened; the error names the problem.
Status checkLink(std::string_view url);

class LinkOpener {
 public:
  // program: a name looked up on PATH, or a path.
  explicit LinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~LinkOpener();
  LinkOpener(const LinkOpener&) = delete;
  LinkOpener& operator=(const LinkOpener&) = delete;

  // Checks the link and starts the program on it; does not wait for it.
  Status open(std::string_view url);
  // Collects children that have ended; returns how many still run.
  std::size_t reap();

 private:
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace bl
