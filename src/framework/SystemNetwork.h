#pragma once

#include <optional>
#include <string>
#include <vector>

// Whether the machine is on a network: some interface other than loopback
// is up and has an IPv4 or IPv6 address.
namespace SystemNetwork {

struct Interface {
  bool up = false;
  bool loopback = false;
  std::vector<std::string> addresses;
};

bool IsConnected();
// The first address of such an interface; empty when there is none.
std::string LocalAddress();
// The choice above, over a given list of interfaces.
std::string LocalAddressOf(const std::vector<Interface>& interfaces);

// Tests decide the machine's address ("" is offline); none returns to the
// machine's own interfaces.
void SetLocalAddressForTests(std::optional<std::string> address);

}  // namespace SystemNetwork
