#pragma once
// The UDP socket that stands in for the game client's: bound where the game listens, or
// beside a running game at a port of its own, sending commands from there to Reelwright.
#include <cstdint>
#include <optional>

#include "platform/errors.h"
#include "platform/ports.h"

namespace rlwt::console {

// Another program, most likely a game client, holds the console port.
class PortInUseError : public Failure {
 public:
  using Failure::Failure;
};

class ConsoleLink {
 public:
  // Binds 127.0.0.1:consolePort, or a port the system picks when consolePort is 0.
  // Throws PortInUseError, or Failure for other refusals.
  ConsoleLink(std::uint16_t consolePort, std::uint16_t reelwrightPort);
  ~ConsoleLink();
  ConsoleLink(const ConsoleLink&) = delete;
  ConsoleLink& operator=(const ConsoleLink&) = delete;

  // As the game's packet command sends it: four 0xFF bytes and the text, nothing after.
  void SendCommand(const Bytes& command);
  // The next waiting datagram, whole; nothing when none was waiting after all.
  std::optional<Bytes> Receive();
  int Handle() const { return fd_; }
  // The port it is bound to: where commands come from and where replies must go.
  std::uint16_t Port() const { return port_; }

 private:
  int fd_;
  std::uint16_t port_ = 0;
  std::uint16_t reelwrightPort_;
};

}  // namespace rlwt::console
