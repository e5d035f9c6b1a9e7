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

in_addr AddressFromHostOrder(std::uint32_t address) {
  in_addr host{};
  host.s_addr = htonl(address);
  return host;
}

}  // namespace

sockaddr_in AnyIPv4Address(std::uint16_t port) {
  return IPv4Address(AddressFromHostOrder(INADDR_ANY), port);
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
  const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return IPv4Address(address, port);
}

std::uint16_t BoundPort(NativeSocket socket) {
  sockaddr_in address{};
  socklen_t addressSize = sizeof address;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) return 0;
  return ntohs(address.sin_port);
}

}  // namespace rlwt
