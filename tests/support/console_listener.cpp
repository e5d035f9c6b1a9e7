#include "tests/support/console_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

namespace rlwt::test {

namespace {
sockaddr_in Address(const char* dotted, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}
}  // namespace

ConsoleListener::ConsoleListener(std::uint16_t port) : port_(port) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Address("127.0.0.1", port);
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error(std::string("console listener: ") + std::strerror(errno));
  }
}

ConsoleListener::~ConsoleListener() { ::close(fd_); }

std::vector<std::string> ConsoleListener::DrainPackets() {
  std::vector<std::string> packets;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0) break;
    packets.emplace_back(buffer, static_cast<std::size_t>(n));
  }
  return packets;
}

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
  pollfd probe{fd_, POLLIN, 0};
  if (::poll(&probe, 1, timeoutMs) != 1) return {};
  char buffer[65536];
  const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

void SendCommand(const std::string& text, std::uint16_t port) {
  SendRaw(std::string(4, '\xFF') + text, port);
}

void SendRaw(const std::string& bytes, std::uint16_t port, const char* fromAddress) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in from = Address(fromAddress, 0);
  const sockaddr_in to = Address("127.0.0.1", port);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) != static_cast<ssize_t>(bytes.size())) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw std::runtime_error(std::string("send: ") + std::strerror(error));
  }
  ::close(fd);
}

}  // namespace rlwt::test
