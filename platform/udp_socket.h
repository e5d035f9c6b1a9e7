#pragma once
// A UDP socket, IPv4 or IPv6. Failures raise SocketError "Error %d (%s) <action>" with the
// socket layer's own error number and description.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/ports.h"

namespace rlwt {

enum class IpFamily { kIPv4, kIPv6 };

struct ReceivedDatagram {
  std::size_t size = 0;          // bytes read into the buffer
  bool fromLoopback = false;     // sent from 127.0.0.0/8 or ::1
  std::uint16_t senderPort = 0;  // the port it was sent from
  bool arrived = true;           // false when no datagram was waiting: size 0, no sender
};

class UdpSocket {
 public:
  // An IPv6 socket carries IPv6 only. Throws "Error %d (%s) creating new socket".
  explicit UdpSocket(IpFamily family = IpFamily::kIPv4);
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // IPv4 binds all local IPv4 addresses, IPv6 the loopback address ::1 only; never
  // sharing a port another socket holds.
  void Bind(std::uint16_t port);  // throws "... Binding Socket"
  // One datagram into buffer, without blocking. Nothing when the receive failed or the
  // datagram did not fit; size 0 when none was waiting.
  std::optional<ReceivedDatagram> ReceiveFrom(char* buffer, std::size_t room);
  // IPv4 sockets: resolves host to IPv4 for each send, without running any event loop.
  void SendTo(const Bytes& host, std::uint16_t port, const char* data, std::size_t size);
  // To the loopback address of the socket's family: 127.0.0.1 or ::1.
  void SendToLoopback(std::uint16_t port, const char* data, std::size_t size);

  IpFamily Family() const { return family_; }
  NativeSocket Handle() const { return fd_; }
  std::uint16_t LocalPort() const;

 private:
  IpFamily family_;
  NativeSocket fd_;
};

// "Error %d (%s) " + action, with the description of the error number.
Bytes SocketErrorMessage(int error, const char* action);

// True when a datagram waits now on any of the sockets (at most two), in one look; never
// blocks.
bool DataWaiting(std::span<const NativeSocket> sockets);

}  // namespace rlwt
