/*
 * Lists the system's network interfaces and reduces them to one answer. Only two of the enum's
 * values are produced, as the carrier network is not detected.
 */
#include "platform/device/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace bl {

// One interface has to meet all four conditions by itself; an address on one and a carrier on
// another do not add up. An empty list, also the result of a failed listing, gives NotReachable.
NetworkReachability reachabilityOf(std::span<const NetworkInterfaceInfo> interfaces) {
  const bool local = std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterfaceInfo& i) {
    return i.up && i.running && !i.loopback && i.hasAddress;
  });
  return local ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceInfo> listNetworkInterfaces() {
  std::vector<NetworkInterfaceInfo> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    log::warn("network interfaces cannot be listed: {}", std::strerror(errno));
    return result;
  }
  // getifaddrs gives one entry per address (and one per interface for its link); merge them by name.
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_name == nullptr) continue;
    auto it = std::find_if(result.begin(), result.end(), [&](const auto& i) { return i.name == a->ifa_name; });
    if (it == result.end()) it = result.insert(result.end(), NetworkInterfaceInfo{.name = a->ifa_name});
    it->up = (a->ifa_flags & IFF_UP) != 0;
    it->running = (a->ifa_flags & IFF_RUNNING) != 0;
    it->loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    // Only ever set, never cleared, so a later entry of the same interface without an IP address
    // does not undo it.
    if (a->ifa_addr != nullptr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
      it->hasAddress = true;
    }
  }
  freeifaddrs(list);
  return result;
}

}  // namespace bl
