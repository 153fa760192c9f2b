/*
 * Validates a link and hands it to an external program, then keeps the child's process id until
 * the child has ended. open runs checkLink itself, so a caller cannot skip the check, and reap
 * must be called from time to time to collect what open started.
 */
#include "platform/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace bl {

namespace {

constexpr std::size_t kMaxLinkLength = 4096;
constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "market"};

}  // namespace

Status checkLink(std::string_view url) {
  if (url.empty()) return fail("an empty link");
  if (url.size() > kMaxLinkLength) return fail("a link longer than 4096 characters");
  for (const char c : url) {
    // Plain char may be signed, which would make UTF-8 bytes negative and have them refused as
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return fail("a link with a control character");
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return fail("a link without a scheme: " + std::string(url));
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) {
    return fail("a link with the scheme \"" + scheme + "\", which the game does not open: " + std::string(url));
  }
  // "https:page" is refused here, while mailto and market links need no slashes.
  if ((scheme == "http" || scheme == "https") && url.substr(colon + 1, 2) != "//") {
    return fail("a web link without a host: " + std::string(url));
  }
  return {};
}

LinkOpener::~LinkOpener() { (void)reap(); }  // the rest end on their own; the system collects them at our exit

Status LinkOpener::open(std::string_view url) {
  if (Status ok = checkLink(url); !ok) return ok;
  std::string program = program_;
  std::string argument(url);
  // posix_spawn takes char* const[]; the strings outlive the call and are not changed.
  std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number directly instead of setting errno. Success means only that a child
  // was started, not that the link was shown.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) return fail(program_ + " could not be started: " + std::strerror(error));
  children_.push_back(pid);
  return {};
}

std::size_t LinkOpener::reap() {
  // waitpid gives 0 for a child still running, which is kept. A negative result means there is
  // nothing left to wait for, so that entry is dropped too.
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || done < 0;
  });
  return children_.size();
}

}  // namespace bl
