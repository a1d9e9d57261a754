/*
 * Finds the machine's local address by turning Qt's interfaces into Interface records. Each record
 * keeps only IPv4 and IPv6 addresses that are not null and not loopback. The first address of the
 * first up, non-loopback interface is the answer. A test override skips all of this, and
 * IsConnected is true whenever the result is non-empty.
 */
#include "framework/SystemNetwork.h"

#include <QNetworkInterface>

namespace {
std::optional<std::string> gAddressOverride;
}

std::string SystemNetwork::LocalAddressOf(const std::vector<Interface>& interfaces) {
  for (const Interface& face : interfaces) {
    // Interfaces are taken in the order given. One that is down, loopback or without addresses is
    // passed over, and the search does not stop there.
    if (!face.up || face.loopback) continue;
    for (const std::string& address : face.addresses) {
      if (!address.empty()) return address;
    }
  }
  return {};
}

std::string SystemNetwork::LocalAddress() {
  // An override of "" makes the machine look offline.
  if (gAddressOverride) return *gAddressOverride;
  std::vector<Interface> interfaces;
  for (const QNetworkInterface& qt : QNetworkInterface::allInterfaces()) {
    Interface face;
    face.up = qt.flags().testFlag(QNetworkInterface::IsUp);
    face.loopback = qt.flags().testFlag(QNetworkInterface::IsLoopBack);
    for (const QNetworkAddressEntry& entry : qt.addressEntries()) {
      QHostAddress ip = entry.ip();
      bool usable = (ip.protocol() == QAbstractSocket::IPv4Protocol ||
                     ip.protocol() == QAbstractSocket::IPv6Protocol) &&
                    !ip.isNull() && !ip.isLoopback();
      if (usable) face.addresses.push_back(ip.toString().toStdString());
    }
    interfaces.push_back(std::move(face));
  }
  return LocalAddressOf(interfaces);
}

bool SystemNetwork::IsConnected() {
  return !LocalAddress().empty();
}

void SystemNetwork::SetLocalAddressForTests(std::optional<std::string> address) {
  gAddressOverride = std::move(address);
}
