/*
 * Non-blocking UDP sockets on Winsock. The constructor starts Winsock once, makes the socket and
 * sets it up. Bind, ReceiveFrom and both send methods then work on fd_. Sends go through
 * SendDatagram, which drops a datagram the queue cannot take and throws SocketError for other
 * failures. Every error text comes from SocketErrorMessage and its description table. DataWaiting
 * polls a set of sockets without waiting.
 */
#include "platform/udp_socket.h"

#include <mswsock.h>
#include <ws2tcpip.h>

#include <string>

#include "platform/errors.h"
#include "platform/ipv4_address.h"
#include "platform/win32/winsock_startup.h"

namespace rlwt {

namespace {

struct SocketErrorDescription {
  int error;
  const char* description;
};

// The descriptions that the socket layer's error numbers show with.
constexpr SocketErrorDescription kSocketErrorDescriptions[] = {
    {WSAEACCES, "Permission denied"},
    {WSAEMFILE, "Too many open files"},
    {WSAEMSGSIZE, "Message too long"},
    {WSAEAFNOSUPPORT, "Address family not supported by protocol family"},
    {WSAEADDRINUSE, "Address already in use"},
    {WSAEADDRNOTAVAIL, "Can't assign requested address"},
    {WSAENETDOWN, "Network is down"},
    {WSAENETUNREACH, "Network is unreachable"},
    {WSAENOBUFS, "No buffer space available"},
    {WSAEHOSTUNREACH, "No Route to Host"},
    {WSAHOST_NOT_FOUND, "Host not found"},
    {WSATRY_AGAIN, "Non-Authoritative Host not found"},
    {WSANO_DATA, "Valid name, no data record of requested type"},
};

void SendDatagram(NativeSocket socket, const sockaddr* destination, int destinationSize,
                  const char* data, std::size_t size) {
  const int sent = ::sendto(static_cast<SOCKET>(socket), data, static_cast<int>(size), 0,
                            destination, destinationSize);
  if (sent != SOCKET_ERROR) return;
  const int error = ::WSAGetLastError();
  // A full send queue drops the datagram quietly, as UDP may.
  if (error == WSAEWOULDBLOCK) return;
  throw SocketError(SocketErrorMessage(error, "sending"));
}

}  // namespace

void EnsureWinsockStarted() {
  // A function-local static is set up once, even across threads, so WSAStartup runs only on the
  // first call. Its result is kept, so a failed start makes every later call throw again.
  // WSAStartup returns its error directly, not through WSAGetLastError.
  static const int started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data);
  }();
  if (started != 0) throw SocketError(SocketErrorMessage(started, "creating new socket"));
}

// Winsock's resolver reports its failures with the socket layer's own numbers.
Bytes ResolverErrorMessage(int result, const char* action) {
  return SocketErrorMessage(result, action);
}

Bytes SocketErrorMessage(int error, const char* action) {
  // For example, 10048 while binding gives "Error 10048 (Address already in use) Binding Socket",
  // and an unlisted 5 gives "Error 5 (Unknown Error 5) sending".
  Bytes description = "Unknown Error " + std::to_string(error);
  for (const auto& entry : kSocketErrorDescriptions) {
    if (entry.error == error) description = entry.description;
  }
  return "Error " + std::to_string(error) + " (" + description + ") " + action;
}

UdpSocket::UdpSocket(IpFamily family) : family_(family) {
  EnsureWinsockStarted();
  const SOCKET handle =
      ::socket(family == IpFamily::kIPv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (handle == INVALID_SOCKET) {
    throw SocketError(SocketErrorMessage(::WSAGetLastError(), "creating new socket"));
  }
  fd_ = handle;
  // Windows makes IPv6 sockets IPv6 only by default; said here all the same.
  const DWORD on = 1;
  // A constructor that throws runs no destructor, so the handle is closed by hand before the
  // throw.
  if (family == IpFamily::kIPv6 &&
      ::setsockopt(handle, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&on),
                   sizeof on) != 0) {
    const int error = ::WSAGetLastError();
    ::closesocket(handle);
    throw SocketError(SocketErrorMessage(error, "creating new socket"));
  }
  // Non-blocking, recvfrom returns WSAEWOULDBLOCK on an empty queue instead of waiting.
  u_long nonBlocking = 1;
  ::ioctlsocket(handle, FIONBIO, &nonBlocking);
  // Without this, a console port that nobody listens on would make the next receive fail
  // with the ICMP answer to an earlier send, instead of reading the datagram waiting.
  BOOL reportUnreachable = FALSE;
  DWORD returned = 0;
  ::WSAIoctl(handle, SIO_UDP_CONNRESET, &reportUnreachable, sizeof reportUnreachable, nullptr, 0,
             &returned, nullptr, nullptr);
}

UdpSocket::~UdpSocket() { ::closesocket(fd_); }

void UdpSocket::Bind(std::uint16_t port) {
  const SocketAddress address = ListeningAddress(family_, port);
  if (::bind(fd_, address.Get(), address.size) != 0) {
    throw SocketError(SocketErrorMessage(::WSAGetLastError(), "Binding Socket"));
  }
}

std::optional<ReceivedDatagram> UdpSocket::ReceiveFrom(char* buffer, std::size_t room) {
  sockaddr_storage sender{};
  int senderSize = sizeof sender;
  const int length = ::recvfrom(fd_, buffer, static_cast<int>(room), 0,
                                reinterpret_cast<sockaddr*>(&sender), &senderSize);
  if (length == SOCKET_ERROR) {
    // An empty queue is told apart from a lost datagram: arrived is false here, while std::nullopt
    // means a datagram was dropped.
    if (::WSAGetLastError() == WSAEWOULDBLOCK) return ReceivedDatagram{.arrived = false};
    // Any other failure drops the datagram; WSAEMSGSIZE is one that did not fit, whose
    // rest is gone.
    return std::nullopt;
  }
  // The length is never negative here, because SOCKET_ERROR was handled above.
  ReceivedDatagram received{.size = static_cast<std::size_t>(length)};
  SetSender(sender, received);
  return received;
}

void UdpSocket::SendTo(const Bytes& host, std::uint16_t port, const char* data, std::size_t size) {
  const sockaddr_in destination = ResolveIPv4(host, port);
  SendDatagram(fd_, reinterpret_cast<const sockaddr*>(&destination), sizeof destination, data,
               size);
}

// The loopback address follows the socket's own family, unlike SendTo, which always resolves an
// IPv4 address.
void UdpSocket::SendToLoopback(std::uint16_t port, const char* data, std::size_t size) {
  const SocketAddress destination = LoopbackAddress(family_, port);
  SendDatagram(fd_, destination.Get(), destination.size, data, size);
}

bool DataWaiting(std::span<const NativeSocket> sockets) {
  fd_set readable;
  FD_ZERO(&readable);
  for (const NativeSocket socket : sockets) FD_SET(static_cast<SOCKET>(socket), &readable);
  // A zero timeout makes select return at once. Winsock ignores its first argument, and a
  // SOCKET_ERROR result of -1 counts as nothing waiting.
  timeval now{0, 0};
  return ::select(0, &readable, nullptr, nullptr, &now) > 0;
}

std::uint16_t UdpSocket::LocalPort() const { return BoundPort(fd_); }

}  // namespace rlwt
