/*
 * Builds and reads the socket addresses that UdpSocket binds, sends to and receives from. Bind and
 * loopback addresses come back as a SocketAddress, which holds either family with its true size.
 * ResolveIPv4 gives a plain sockaddr_in for named hosts. SetSender and BoundPort read an address
 * back by its family field. Ports and IPv4 numbers are kept in host order by callers and turned
 * into network order only inside the sockaddr structures.
 */
#include "platform/ipv4_address.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <cstring>
#include <string_view>

#include "platform/errors.h"

namespace rlwt {

namespace {

sockaddr_in IPv4Address(in_addr host, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr = host;
  address.sin_port = htons(port);
  return address;
}

// Takes a host-order number such as INADDR_LOOPBACK, 0x7F000001, and stores it in network order as
// s_addr expects.
in_addr AddressFromHostOrder(std::uint32_t address) {
  in_addr host{};
  host.s_addr = htonl(address);
  return host;
}

SocketAddress FromIPv4(const sockaddr_in& address) {
  SocketAddress any;
  // Copies only the sockaddr_in's bytes; the rest of storage stays zero, and size tells the socket
  // call how much to read.
  std::memcpy(&any.storage, &address, sizeof address);
  any.size = sizeof address;
  return any;
}

SocketAddress IPv6Loopback(std::uint16_t port) {
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr.s6_addr[15] = 1;  // ::1
  address.sin6_port = htons(port);
  SocketAddress any;
  std::memcpy(&any.storage, &address, sizeof address);
  any.size = sizeof address;
  return any;
}

// Only the exact address ::1 counts as loopback here.
bool IsIPv6Loopback(const in6_addr& address) {
  static constexpr unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return std::memcmp(address.s6_addr, kLoopback, sizeof kLoopback) == 0;
}

}  // namespace

SocketAddress ListeningAddress(IpFamily family, std::uint16_t port) {
  // An IPv6 socket binds to ::1 alone, while an IPv4 one binds to every local address.
  if (family == IpFamily::kIPv6) return IPv6Loopback(port);
  return FromIPv4(IPv4Address(AddressFromHostOrder(INADDR_ANY), port));
}

SocketAddress LoopbackAddress(IpFamily family, std::uint16_t port) {
  if (family == IpFamily::kIPv6) return IPv6Loopback(port);
  return FromIPv4(IPv4Address(AddressFromHostOrder(INADDR_LOOPBACK), port));
}

sockaddr_in ResolveIPv4(const Bytes& host, std::uint16_t port) {
  // The name always stands for the loopback address: no look-up on every reply. Compared
  // for equality only, which the compiler does without a call.
  constexpr std::string_view kLocalhost = "localhost";
  if (host.size() == kLocalhost.size() &&
      std::memcmp(host.data(), kLocalhost.data(), kLocalhost.size()) == 0) {
    return IPv4Address(AddressFromHostOrder(INADDR_LOOPBACK), port);
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int result = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (result != 0) throw SocketError(ResolverErrorMessage(result, "finding address for host"));
  // The hints ask for AF_INET only, so the first result's address is a sockaddr_in. It must be
  // copied out before freeaddrinfo releases the list.
  const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return IPv4Address(address, port);
}

void SetSender(const sockaddr_storage& sender, ReceivedDatagram& received) {
  if (sender.ss_family == AF_INET6) {
    const auto& address = reinterpret_cast<const sockaddr_in6&>(sender);
    received.fromLoopback = IsIPv6Loopback(address.sin6_addr);
    received.senderPort = ntohs(address.sin6_port);
    return;
  }
  const auto& address = reinterpret_cast<const sockaddr_in&>(sender);
  received.fromLoopback = (ntohl(address.sin_addr.s_addr) >> 24) == 127;
  received.senderPort = ntohs(address.sin_port);
}

std::uint16_t BoundPort(NativeSocket socket) {
  sockaddr_storage address{};
  socklen_t addressSize = sizeof address;
  // getsockname fills the address; its family field then decides which structure holds the port.
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) return 0;
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  }
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

}  // namespace rlwt
