#pragma once
// The game console's side of the link in tests: a real UDP socket that collects the
// console texts of the PrintPackets sent to it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ports.h"

namespace rlwt::test {

class ConsoleListener {
 public:
  explicit ConsoleListener(std::uint16_t port = 27001);
  ~ConsoleListener();
  ConsoleListener(const ConsoleListener&) = delete;
  ConsoleListener& operator=(const ConsoleListener&) = delete;

  // Every datagram waiting now, whole, in order of arrival.
  std::vector<std::string> DrainPackets();
  // The console texts of the waiting datagrams: the bytes between "\xFF\xFF\xFF\xFFn"
  // and the first zero byte. A datagram of any other form fails the test.
  std::vector<std::string> DrainTexts();
  // Waits up to timeoutMs for one datagram; empty when none came.
  std::string WaitPacket(int timeoutMs);
  std::uint16_t port() const { return port_; }

 private:
  NativeSocket fd_;
  std::uint16_t port_;
};

// A game's own socket, bound to address:port (IPv4 or IPv6 text): it sends CommandPackets
// to the loopback address of its family and collects the console texts that come back.
class GamePeer {
 public:
  GamePeer(const std::string& address, std::uint16_t port);  // throws when it cannot bind
  ~GamePeer();
  GamePeer(const GamePeer&) = delete;
  GamePeer& operator=(const GamePeer&) = delete;

  void SendCommand(const std::string& text, std::uint16_t port = 21000);
  // The console texts waiting, in order of arrival, each with where it came from:
  // "text from 127.0.0.1:21000", "text from [::1]:21000". A datagram that is no
  // PrintPacket fails the test.
  std::vector<std::string> DrainTexts();
  // "127.0.0.1:40001", "[::1]:40001".
  const std::string& Name() const { return name_; }

 private:
  NativeSocket fd_;
  int family_;
  std::string name_;
};

// Sends a CommandPacket as the game's packet command does: four 0xFF bytes and the text.
void SendCommand(const std::string& text, std::uint16_t port = 21000);
// Sends raw bytes from a socket bound to fromAddress (dotted IPv4) to 127.0.0.1:port.
void SendRaw(const std::string& bytes, std::uint16_t port = 21000,
             const char* fromAddress = "127.0.0.1");

}  // namespace rlwt::test
