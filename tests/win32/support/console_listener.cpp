// The game console's side of tests/support/console_listener.h on Winsock.
#include "tests/support/console_listener.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/win32/winsock_startup.h"

namespace rlwt::test {

namespace {

// Builds an IPv4 address from dotted text, with the port turned to network byte order by htons;
// port 0 lets the system pick the port when the socket is bound.
sockaddr_in Address(const char* dotted, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

// Winsock has to be started before any socket call, so each socket made in this file is created
// through here.
SOCKET NewSocket() {
  EnsureWinsockStarted();
  return ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
}

// One waiting datagram, or nothing when none waits.
bool ReceiveWaiting(int fd, std::string& packet) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(static_cast<SOCKET>(fd), &readable);
  // A zero timeval turns select into a poll that returns at once, and Winsock ignores select's
  // first argument, so 0 serves; any result but 1 means nothing waits or select failed.
  timeval now{0, 0};
  if (::select(0, &readable, nullptr, nullptr, &now) != 1) return false;
  // 65536 bytes hold any UDP datagram whole, so recv never cuts one short here.
  static char buffer[65536];
  const int n = ::recv(static_cast<SOCKET>(fd), buffer, sizeof buffer, 0);
  if (n < 0) return false;
  packet.assign(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

ConsoleListener::ConsoleListener(std::uint16_t port) : port_(port) {
  const SOCKET handle = NewSocket();
  const sockaddr_in address = Address("127.0.0.1", port);
  if (handle == INVALID_SOCKET ||
      ::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("console listener: Winsock error " +
                             std::to_string(::WSAGetLastError()));
  }
  // The socket is kept as an int and cast back to SOCKET at each use.
  fd_ = static_cast<int>(handle);
}

ConsoleListener::~ConsoleListener() { ::closesocket(static_cast<SOCKET>(fd_)); }

std::vector<std::string> ConsoleListener::DrainPackets() {
  std::vector<std::string> packets;
  std::string packet;
  while (ReceiveWaiting(fd_, packet)) packets.push_back(packet);
  return packets;
}

// Each packet is expected as four 0xFF bytes, the letter n, the text and a closing NUL; for
// example "\xFF\xFF\xFF\xFFnhi\0" gives "hi".
std::vector<std::string> ConsoleListener::DrainTexts() {
  std::vector<std::string> texts;
  for (const std::string& packet : DrainPackets()) {
    EXPECT_GE(packet.size(), 6u);
    EXPECT_EQ(packet.substr(0, 5), std::string("\xFF\xFF\xFF\xFFn"));
    EXPECT_EQ(packet.back(), '\0');
    texts.push_back(packet.substr(5, packet.find('\0', 5) - 5));
  }
  return texts;
}

std::string ConsoleListener::WaitPacket(int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(static_cast<SOCKET>(fd_), &readable);
  // Milliseconds are split into seconds and microseconds: 1500 gives {1, 500000}.
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  if (::select(0, &readable, nullptr, nullptr, &timeout) != 1) return {};
  std::string packet;
  // The empty string stands for both a timeout and a failed receive.
  return ReceiveWaiting(fd_, packet) ? packet : std::string();
}

void SendCommand(const std::string& text, std::uint16_t port) {
  SendRaw(std::string(4, '\xFF') + text, port);
}

void SendRaw(const std::string& bytes, std::uint16_t port, const char* fromAddress) {
  const SOCKET handle = NewSocket();
  // Binding to port 0 on the chosen address lets a test pick the source address, while the system
  // picks the source port.
  const sockaddr_in from = Address(fromAddress, 0);
  const sockaddr_in to = Address("127.0.0.1", port);
  if (handle == INVALID_SOCKET ||
      ::bind(handle, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::sendto(handle, bytes.data(), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to) != int(bytes.size())) {
    // The error is read before closesocket, which could replace it.
    const int error = ::WSAGetLastError();
    if (handle != INVALID_SOCKET) ::closesocket(handle);
    throw std::runtime_error("send: Winsock error " + std::to_string(error));
  }
  ::closesocket(handle);
}

}  // namespace rlwt::test
