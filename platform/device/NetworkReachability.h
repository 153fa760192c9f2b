#pragma once
// Network reachability, as a phone reports it: through a local network (Wi-Fi, Ethernet), through the carrier's
// data network, or not at all. On Linux a local network is there when an interface other than loopback is up, has
// a carrier and an address; desktops have no carrier network.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bl {

enum class NetworkReachability : std::uint8_t {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

struct NetworkInterfaceInfo {
  std::string name{};
  bool up = false;
  bool running = false;  // has a carrier
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

NetworkReachability reachabilityOf(std::span<const NetworkInterfaceInfo> interfaces);
// The system's interfaces (getifaddrs), one entry per interface; empty when they cannot be listed (logged).
std::vector<NetworkInterfaceInfo> listNetworkInterfaces();

}  // namespace bl
