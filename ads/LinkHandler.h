#pragma once
// LinkHandler: opens a link in the device's browser or mail client, for the advertising facade. The application
// attaches one to AdsUtility that hands links to the Device (xdg-open with an argument vector, never a shell;
// headless runs only log the link). Links come from configuration, never from players. Named apart from the
// Device's own LinkOpener, which it sits in front of. Main thread only.

#include <string_view>

namespace bl {

class LinkHandler {
 public:
  virtual ~LinkHandler() = default;
  virtual void openURL(std::string_view url) = 0;
};

}  // namespace bl
