#pragma once
// The IPv4 addresses of UdpSocket, which both systems' socket layers make and read alike.
#ifdef _WIN32
#include <winsock2.h>
#else
#include <netinet/in.h>
#endif

#include <cstdint>

#include "platform/ports.h"

namespace rlwt {

// Every local IPv4 address, at port.
sockaddr_in AnyIPv4Address(std::uint16_t port);

// host's IPv4 address, at port; "localhost" is the loopback address without a look-up.
// Throws SocketError "Error %d (%s) finding address for host".
sockaddr_in ResolveIPv4(const Bytes& host, std::uint16_t port);

// The port of the address a socket is bound to; 0 when the system cannot tell.
std::uint16_t BoundPort(NativeSocket socket);

// The message for a failed getaddrinfo, whose result each system numbers in its own way.
// Called straight after the failure, while the system's last error is still its cause.
Bytes ResolverErrorMessage(int result, const char* action);

}  // namespace rlwt
