#include "tests/support/console_listener.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/win32/winsock_startup.h"
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace rlwt::test {

namespace {

// The few socket calls that differ between POSIX and Winsock.
#ifdef _WIN32
constexpr NativeSocket kNoSocket = INVALID_SOCKET;

// Winsock must be started before the first socket call.
NativeSocket NewSocket(int family = AF_INET) {
  EnsureWinsockStarted();
  return ::socket(family, SOCK_DGRAM, IPPROTO_UDP);
}

void CloseSocket(NativeSocket socket) { ::closesocket(socket); }

std::string LastSocketError() { return "Winsock error " + std::to_string(::WSAGetLastError()); }

// Winsock ignores select's first argument. The timeout is split into seconds and microseconds:
// 1500 ms gives {1, 500000}.
bool WaitReadable(NativeSocket socket, int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  return ::select(0, &readable, nullptr, nullptr, &timeout) == 1;
}
#else
constexpr NativeSocket kNoSocket = -1;

NativeSocket NewSocket(int family = AF_INET) {
  // SOCK_CLOEXEC keeps the socket out of processes started through exec.
  return ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

void CloseSocket(NativeSocket socket) { ::close(socket); }

std::string LastSocketError() { return std::strerror(errno); }

bool WaitReadable(NativeSocket socket, int timeoutMs) {
  pollfd probe{socket, POLLIN, 0};
  return ::poll(&probe, 1, timeoutMs) == 1;
}
#endif

// The port is stored in network byte order as sockaddr_in requires.
sockaddr_in Address(const char* dotted, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

bool Bind(NativeSocket socket, const sockaddr_in& address) {
  return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// address ("127.0.0.1", "::1") at port, of the family its text shows.
sockaddr_storage AnyAddress(const std::string& address, std::uint16_t port) {
  sockaddr_storage any{};
  if (address.find(':') == std::string::npos) {
    reinterpret_cast<sockaddr_in&>(any) = Address(address.c_str(), port);
    return any;
  }
  auto& ipv6 = reinterpret_cast<sockaddr_in6&>(any);
  ipv6.sin6_family = AF_INET6;
  ipv6.sin6_port = htons(port);
  ::inet_pton(AF_INET6, address.c_str(), &ipv6.sin6_addr);
  return any;
}

// bind and sendto need the length of the family's own address type, not that of sockaddr_storage.
int SizeOf(const sockaddr_storage& address) {
  return address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

// "127.0.0.1:21000", "[::1]:21000".
std::string NameOf(const sockaddr_storage& address) {
  char text[64] = "";
  if (address.ss_family == AF_INET6) {
    const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(ntohs(ipv6.sin6_port));
  }
  const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
  ::inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(ipv4.sin_port));
}

// The console text of a PrintPacket: the bytes between its header and the first zero.
std::string TextOf(const std::string& packet) {
  // These are expectations, not assertions, so a bad packet fails the test but the text is still
  // cut out.
  EXPECT_GE(packet.size(), 6u);
  EXPECT_EQ(packet.substr(0, 5), std::string("\xFF\xFF\xFF\xFFn"));
  EXPECT_EQ(packet.back(), '\0');
  // The search starts after the header: for a header followed by "hi" and a zero byte, the zero is
  // found at 7, giving two bytes, "hi".
  return packet.substr(5, packet.find('\0', 5) - 5);
}

// The datagram waiting after up to timeoutMs, or nothing when none came.
std::optional<std::string> Receive(NativeSocket socket, int timeoutMs) {
  // A zero timeout only looks, which is what the drain loops use.
  if (!WaitReadable(socket, timeoutMs)) return std::nullopt;
  // 65536 bytes hold any UDP datagram, so none is cut short.
  char buffer[65536];
  const auto n = ::recv(socket, buffer, sizeof buffer, 0);
  if (n < 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

// A socket or bind failure throws, including when another socket already holds the port.
ConsoleListener::ConsoleListener(std::uint16_t port) : fd_(NewSocket()), port_(port) {
  if (fd_ == kNoSocket || !Bind(fd_, Address("127.0.0.1", port))) {
    throw std::runtime_error("console listener: " + LastSocketError());
  }
}

ConsoleListener::~ConsoleListener() { CloseSocket(fd_); }

std::vector<std::string> ConsoleListener::DrainPackets() {
  std::vector<std::string> packets;
  while (auto packet = Receive(fd_, 0)) packets.push_back(*packet);
  return packets;
}

std::vector<std::string> ConsoleListener::DrainTexts() {
  std::vector<std::string> texts;
  for (const std::string& packet : DrainPackets()) texts.push_back(TextOf(packet));
  return texts;
}

std::string ConsoleListener::WaitPacket(int timeoutMs) {
  // A timeout and an empty datagram both give "".
  return Receive(fd_, timeoutMs).value_or(std::string());
}

GamePeer::GamePeer(const std::string& address, std::uint16_t port) {
  const sockaddr_storage own = AnyAddress(address, port);
  // Kept so SendCommand targets the loopback address of the same family.
  family_ = own.ss_family;
  fd_ = NewSocket(family_);
  // The error text is taken before closing, since closing may change the error code.
  if (fd_ == kNoSocket || ::bind(fd_, reinterpret_cast<const sockaddr*>(&own), SizeOf(own)) != 0) {
    const std::string error = LastSocketError();
    if (fd_ != kNoSocket) CloseSocket(fd_);
    throw std::runtime_error("game peer " + address + ": " + error);
  }
  // Built from the address and port asked for, not read back from the socket.
  name_ = NameOf(own);
}

GamePeer::~GamePeer() { CloseSocket(fd_); }

void GamePeer::SendCommand(const std::string& text, std::uint16_t port) {
  // Four 0xFF bytes and the text, with no terminating byte.
  const std::string packet = std::string(4, '\xFF') + text;
  const sockaddr_storage to = AnyAddress(family_ == AF_INET6 ? "::1" : "127.0.0.1", port);
  if (::sendto(fd_, packet.data(), static_cast<int>(packet.size()), 0,
               reinterpret_cast<const sockaddr*>(&to),
               SizeOf(to)) != static_cast<int>(packet.size())) {
    throw std::runtime_error("send from " + name_ + ": " + LastSocketError());
  }
}

std::vector<std::string> GamePeer::DrainTexts() {
  std::vector<std::string> texts;
  while (WaitReadable(fd_, 0)) {
    char buffer[65536];
    sockaddr_storage from{};
    socklen_t fromSize = sizeof from;
    const auto n =
        ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n < 0) break;
    texts.push_back(TextOf(std::string(buffer, static_cast<std::size_t>(n))) + " from " +
                    NameOf(from));
  }
  return texts;
}

// The same packet as GamePeer::SendCommand, but from a new IPv4 socket.
void SendCommand(const std::string& text, std::uint16_t port) {
  SendRaw(std::string(4, '\xFF') + text, port);
}

void SendRaw(const std::string& bytes, std::uint16_t port, const char* fromAddress) {
  const NativeSocket socket = NewSocket();
  const sockaddr_in to = Address("127.0.0.1", port);
  // Port 0 lets the system pick the source port. The && chain skips later steps once one fails.
  const bool sent =
      socket != kNoSocket && Bind(socket, Address(fromAddress, 0)) &&
      ::sendto(socket, bytes.data(), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to) == static_cast<int>(bytes.size());
  // The socket is closed on both paths, after the error text is taken.
  if (!sent) {
    const std::string error = LastSocketError();
    if (socket != kNoSocket) CloseSocket(socket);
    throw std::runtime_error("send: " + error);
  }
  CloseSocket(socket);
}

}  // namespace rlwt::test
