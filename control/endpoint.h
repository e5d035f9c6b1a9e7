#pragma once
// The control datagram endpoint: one UDP socket that listens for CommandPackets on the
// listener port while open, and sends every console text as a PrintPacket, open or closed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ports.h"
#include "platform/udp_socket.h"

namespace rlwt {

struct EndpointConfig {
  std::uint16_t listenPort = 21000;
  Bytes consoleHost = "localhost";
  std::uint16_t consolePort = 27001;
};

inline constexpr std::size_t kReplyBufferSize = 8192;
inline constexpr std::size_t kPrintPacketTextLimit = 250;

class ControlEndpoint {
 public:
  // onRead runs once for each read notification while the listener is open.
  ControlEndpoint(EndpointConfig config, EventLoopPort& loop, std::function<void()> onRead);
  ~ControlEndpoint();

  void OpenListener();   // Closed to Open; throws SocketError
  void CloseListener();  // Open to Closed; throws SocketError only when no new socket can be made
  bool IsOpen() const;

  // The command text of one datagram, or nothing when it was dropped. Never throws.
  std::optional<Bytes> ReceiveCommand();
  // Sends one PrintPacket to the console; throws SocketError.
  void SendConsoleText(const Bytes& text);

  const EndpointConfig& Config() const { return config_; }
  // The port that console texts leave from (0 before the first send of a closed socket).
  std::uint16_t LocalPort() const;

 private:
  void ReplaceSocket();

  EndpointConfig config_;
  EventLoopPort& loop_;
  std::function<void()> onRead_;
  std::unique_ptr<std::array<char, kReplyBufferSize>> replyBuffer_;  // zero-filled
  std::size_t replyBufferDirty_ = 0;  // the bytes from offset 0 that may not be zero
  std::unique_ptr<UdpSocket> socket_;
  std::unique_ptr<ReadWatchPort> readWatch_;
};

}  // namespace rlwt
