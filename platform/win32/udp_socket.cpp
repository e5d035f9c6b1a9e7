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

}  // namespace

void EnsureWinsockStarted() {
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
  Bytes description = "Unknown Error " + std::to_string(error);
  for (const auto& entry : kSocketErrorDescriptions) {
    if (entry.error == error) description = entry.description;
  }
  return "Error " + std::to_string(error) + " (" + description + ") " + action;
}

UdpSocket::UdpSocket() {
  EnsureWinsockStarted();
  const SOCKET handle = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (handle == INVALID_SOCKET) {
    throw SocketError(SocketErrorMessage(::WSAGetLastError(), "creating new socket"));
  }
  fd_ = handle;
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
  const sockaddr_in address = AnyIPv4Address(port);
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw SocketError(SocketErrorMessage(::WSAGetLastError(), "Binding Socket"));
  }
}

std::optional<ReceivedDatagram> UdpSocket::ReceiveFrom(char* buffer, std::size_t room) {
  sockaddr_in sender{};
  int senderSize = sizeof sender;
  const int length = ::recvfrom(fd_, buffer, static_cast<int>(room), 0,
                                reinterpret_cast<sockaddr*>(&sender), &senderSize);
  if (length == SOCKET_ERROR) {
    if (::WSAGetLastError() == WSAEWOULDBLOCK) return ReceivedDatagram{0, 0, false};
    // Any other failure drops the datagram; WSAEMSGSIZE is one that did not fit, whose
    // rest is gone.
    return std::nullopt;
  }
  return ReceivedDatagram{static_cast<std::size_t>(length), ntohl(sender.sin_addr.s_addr), true};
}

void UdpSocket::SendTo(const Bytes& host, std::uint16_t port, const char* data, std::size_t size) {
  const sockaddr_in destination = ResolveIPv4(host, port);
  const int sent = ::sendto(fd_, data, static_cast<int>(size), 0,
                            reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  if (sent != SOCKET_ERROR) return;
  const int error = ::WSAGetLastError();
  // A full send queue drops the datagram quietly, as UDP may.
  if (error == WSAEWOULDBLOCK) return;
  throw SocketError(SocketErrorMessage(error, "sending"));
}

bool DataWaiting(NativeSocket socket) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(static_cast<SOCKET>(socket), &readable);
  timeval now{0, 0};
  return ::select(0, &readable, nullptr, nullptr, &now) == 1;
}

std::uint16_t UdpSocket::LocalPort() const { return BoundPort(fd_); }

}  // namespace rlwt
