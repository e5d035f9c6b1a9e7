#pragma once
// What the floor programs share with the benchmark: the settings Reelwright runs with, the
// ports, and the framing of the replies, so that every floor sends Reelwright's own bytes.
#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>

namespace rlwt::bench {

inline constexpr char kKeyName[] = "space";
inline constexpr char kPathName[] = "demos/";
inline constexpr std::uint16_t kListenPort = 21000;
inline constexpr std::uint16_t kConsolePort = 27001;
inline constexpr std::size_t kReceiveRoom = 8192;

inline sockaddr_in LoopbackAddress(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// A console text as the game console receives it (texts here are short and hold no zero).
inline std::string PrintPacket(const std::string& consoleText) {
  return "\xFF\xFF\xFF\xFFn" + consoleText + std::string(1, '\0');
}

#ifndef _WIN32
// A non-blocking UDP socket bound to the listener port on all addresses; -1 on failure.
inline int BindListener() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(kListenPort);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return -1;
  return fd;
}

// Sends one console text to the console port from a socket of its own.
inline void SendToConsole(const std::string& consoleText) {
  const std::string packet = PrintPacket(consoleText);
  const sockaddr_in console = LoopbackAddress(kConsolePort);
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&console),
           sizeof console);
  ::close(fd);
}
#endif

}  // namespace rlwt::bench
