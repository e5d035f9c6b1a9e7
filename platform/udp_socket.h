#pragma once
// An IPv4 UDP socket. Failures raise SocketError "Error %d (%s) <action>" with the socket
// layer's own error number and description.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/ports.h"

namespace rlwt {

struct ReceivedDatagram {
  std::size_t size = 0;      // bytes read into the buffer
  std::uint32_t sender = 0;  // IPv4 address, host byte order
  bool arrived = true;       // false when no datagram was waiting: size 0, no sender
};

class UdpSocket {
 public:
  UdpSocket();  // throws "Error %d (%s) creating new socket"
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Binds all local IPv4 addresses, never sharing a port another socket holds.
  void Bind(std::uint16_t port);  // throws "... Binding Socket"
  // One datagram into buffer, without blocking. Nothing when the receive failed or the
  // datagram did not fit; size 0 when none was waiting.
  std::optional<ReceivedDatagram> ReceiveFrom(char* buffer, std::size_t room);
  // Resolves host to IPv4 for each send, without running any event loop.
  void SendTo(const Bytes& host, std::uint16_t port, const char* data, std::size_t size);

  NativeSocket Handle() const { return fd_; }
  std::uint16_t LocalPort() const;

 private:
  NativeSocket fd_;
};

// "Error %d (%s) " + action, with the description of the error number.
Bytes SocketErrorMessage(int error, const char* action);

// True when a datagram waits on the socket now; never blocks.
bool DataWaiting(NativeSocket socket);

}  // namespace rlwt
