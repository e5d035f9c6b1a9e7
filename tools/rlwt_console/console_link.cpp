/*
 * Wraps one UDP socket on the loopback address that both receives console datagrams and sends
 * commands to Reelwright. The constructor binds the socket and reads back the bound port, so a
 * requested port of 0 ends up as the port the system chose. SendCommand and Receive both use that
 * same socket, so replies addressed to the sender's port arrive where Receive reads. Handle
 * exposes the descriptor so a caller can poll it before calling Receive.
 */
#include "tools/rlwt_console/console_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace rlwt::console {

namespace {

// The largest payload of an IPv4 UDP datagram, so every datagram is shown whole.
constexpr std::size_t kLargestDatagram = 65507;

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Reads errno at the moment of the call, so anything that may change errno must run after it, or
// errno must be restored first.
Failure SystemFailure(const std::string& action) {
  return Failure(action + ": " + std::strerror(errno));
}

}  // namespace

ConsoleLink::ConsoleLink(std::uint16_t consolePort, std::uint16_t reelwrightPort)
    : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), reelwrightPort_(reelwrightPort) {
  if (fd_ < 0) throw SystemFailure("cannot make a UDP socket");
  // Like the game, no address sharing: while one of us holds the port, the other cannot.
  sockaddr_in address = Loopback(consolePort);
  socklen_t size = sizeof address;
  // getsockname fills in the port actually bound, which is how a consolePort of 0 becomes a real
  // port for Port().
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // Saved because close can overwrite errno before the failure is reported.
    const int error = errno;
    ::close(fd_);
    const std::string port = std::to_string(consolePort);
    // A distinct type lets the caller retry on a port of its own instead of giving up.
    if (error == EADDRINUSE) {
      throw PortInUseError("port " + port + " is in use (is a game client running?)");
    }
    // Restored so the message names the bind or getsockname error, not close's.
    errno = error;
    throw SystemFailure("cannot listen on 127.0.0.1:" + port);
  }
  port_ = ntohs(address.sin_port);
}

ConsoleLink::~ConsoleLink() { ::close(fd_); }

void ConsoleLink::SendCommand(const Bytes& command) {
  // The four 0xFF bytes come straight before the command, with no terminator after it.
  const Bytes packet = "\xFF\xFF\xFF\xFF" + command;
  const sockaddr_in to = Loopback(reelwrightPort_);
  if (::sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) < 0) {
    throw SystemFailure("cannot send to 127.0.0.1:" + std::to_string(reelwrightPort_));
  }
}

std::optional<Bytes> ConsoleLink::Receive() {
  // Sized to the largest datagram so recv never cuts one short; it is shrunk to the received size
  // below.
  Bytes datagram(kLargestDatagram, '\0');
  const ssize_t size = ::recv(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT);
  // EINTR is treated like an empty queue, so the caller's poll loop simply goes round again.
  if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return std::nullopt;
  if (size < 0) throw SystemFailure("cannot receive");
  datagram.resize(static_cast<std::size_t>(size));
  return datagram;
}

}  // namespace rlwt::console
