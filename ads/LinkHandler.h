#pragma once
// LinkOpener: opens a link in the device's browser or mail client. The application provides one as an engine
// service and attaches it to AdsUtility; on the desktop it starts `xdg-open` with an argument vector (never a
// shell), and headless runs only log the link. Links come from configuration, never from players.
// Main thread only.

#include <string_view>

namespace bl {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void openURL(std::string_view url) = 0;
};

}  // namespace bl
