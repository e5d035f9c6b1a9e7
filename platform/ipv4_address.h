#pragma once
// The socket addresses of UdpSocket, IPv4 and IPv6, which both systems' socket layers make
// and read alike.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstdint>

#include "platform/ports.h"
#include "platform/udp_socket.h"

namespace rlwt {

// An address of either family, as the socket calls take it.
struct SocketAddress {
  sockaddr_storage storage{};
  int size = 0;
  const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// Where a socket of family binds: every local IPv4 address, or the IPv6 loopback address.
SocketAddress ListeningAddress(IpFamily family, std::uint16_t port);
// The loopback address of family, 127.0.0.1 or ::1, at port.
SocketAddress LoopbackAddress(IpFamily family, std::uint16_t port);

// host's IPv4 address, at port; "localhost" is the loopback address without a look-up.
// Throws SocketError "Error %d (%s) finding address for host".
sockaddr_in ResolveIPv4(const Bytes& host, std::uint16_t port);

// received's sender fields, from the address a datagram came from.
void SetSender(const sockaddr_storage& sender, ReceivedDatagram& received);

// The port of the address a socket is bound to; 0 when the system cannot tell.
std::uint16_t BoundPort(NativeSocket socket);

// The message for a failed getaddrinfo, whose result each system numbers in its own way.
// Called straight after the failure, while the system's last error is still its cause.
Bytes ResolverErrorMessage(int result, const char* action);

}  // namespace rlwt
