/*
 * Checks SystemNetwork's choice of a local address. A table of interface lists is run through the
 * pure function LocalAddressOf, and a test-only override replaces what the machine reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SystemNetwork.h"

// In each Face the first flag is false only in the rows about a down interface, and the second is
// true only on interfaces carrying loopback addresses.
TEST(SystemNetwork, ConnectedMeansAnInterfaceBesidesLoopbackIsUpWithAnAddress) {
  using Face = SystemNetwork::Interface;
  struct Row {
    const char* what;
    std::vector<Face> interfaces;
    std::string address;
  };
  // clang-format off
  const Row rows[] = {
      {"nothing",             {},                                                            ""},
      {"loopback only",       {{true, true, {"127.0.0.1", "::1"}}},                          ""},
      {"down",                {{false, false, {"192.0.2.5"}}},                               ""},
      {"up without address",  {{true, false, {}}},                                           ""},
      {"up with IPv4",        {{true, true, {"127.0.0.1"}}, {true, false, {"192.0.2.5"}}},   "192.0.2.5"},
      {"up with IPv6",        {{true, false, {"2001:db8::5"}}},                              "2001:db8::5"},
      {"first usable wins",   {{false, false, {"192.0.2.1"}}, {true, false, {"192.0.2.2"}}}, "192.0.2.2"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(SystemNetwork::LocalAddressOf(row.interfaces), row.address);
  }
}

TEST(SystemNetwork, TestsDecideTheAddress) {
  // A given string overrides the machine. A non-empty string counts as connected and an empty one
  // as not.
  SystemNetwork::SetLocalAddressForTests("192.0.2.9");
  EXPECT_TRUE(SystemNetwork::IsConnected());
  EXPECT_EQ(SystemNetwork::LocalAddress(), "192.0.2.9");
  SystemNetwork::SetLocalAddressForTests("");
  EXPECT_FALSE(SystemNetwork::IsConnected());
  // nullopt drops the override, so the next calls ask the machine again.
  SystemNetwork::SetLocalAddressForTests(std::nullopt);
  // The machine's own answer agrees with itself, whatever the machine.
  EXPECT_EQ(SystemNetwork::IsConnected(), !SystemNetwork::LocalAddress().empty());
}
