/*
 * Measures, from the game's side, how a program on the listener port answers console commands. The
 * constructor binds one socket to the console port for replies and connects another to the
 * listener port, so sends need no address. Each measuring call first drains old replies. It then
 * either times single sends against their replies, or paces a burst and counts what comes back.
 * DefaultReceiveBuffer stands apart and reads the size a fresh UDP socket is given.
 */
#include "bench/console_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "bench/floor_common.h"

namespace rlwt::bench {

namespace {

using Clock = std::chrono::steady_clock;

// 64 << 20 is 67,108,864 bytes, room for replies that pile up while AnswersAll is busy sending.
constexpr int kConsoleBuffer = 64 << 20;
// How long RoundTrips waits for each reply before it throws.
constexpr int kReplyTimeoutMs = 5000;
// Replies to a burst still arriving after this much silence are not coming.
constexpr int kQuietMs = 300;

// Reads errno, so it must be built right after the failing call, before anything else can change
// errno.
std::runtime_error SystemFailure(const std::string& action) {
  return std::runtime_error(action + ": " + std::strerror(errno));
}

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

// A socket that could not be made is -1, so the bind or connect below then fails and throws.
ConsoleProbe::ConsoleProbe()
    : console_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)),
      sender_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  const sockaddr_in console = LoopbackAddress(kConsolePort);
  const sockaddr_in listener = LoopbackAddress(kListenPort);
  // Beyond the system's limit only root may go, which the namespace gives us.
  if (::setsockopt(console_, SOL_SOCKET, SO_RCVBUFFORCE, &kConsoleBuffer, sizeof kConsoleBuffer) !=
      0) {
    ::setsockopt(console_, SOL_SOCKET, SO_RCVBUF, &kConsoleBuffer, sizeof kConsoleBuffer);
  }
  if (::bind(console_, reinterpret_cast<const sockaddr*>(&console), sizeof console) != 0) {
    throw SystemFailure("binding the console port");
  }
  // Connecting lets every later send() go to the listener port on loopback without naming it.
  if (::connect(sender_, reinterpret_cast<const sockaddr*>(&listener), sizeof listener) != 0) {
    throw SystemFailure("connecting to the listener port");
  }
}

ConsoleProbe::~ConsoleProbe() {
  ::close(console_);
  ::close(sender_);
}

void ConsoleProbe::Send(const std::string& commandText) {
  const std::string packet = "\xFF\xFF\xFF\xFF" + commandText;
  // Refused while nothing listens yet (ICMP port unreachable): the caller waits for a reply.
  ::send(sender_, packet.data(), packet.size(), 0);
}

std::string ConsoleProbe::WaitReply(int timeoutMs) {
  pollfd probe{console_, POLLIN, 0};
  // Zero on timeout and -1 on error or interruption: both give the empty string.
  if (::poll(&probe, 1, timeoutMs) != 1) return {};
  char buffer[512];
  // MSG_DONTWAIT keeps a wake-up with nothing to read from blocking; a reply longer than 512 bytes
  // comes back cut to 512.
  const ssize_t size = ::recv(console_, buffer, sizeof buffer, MSG_DONTWAIT);
  return size > 0 ? std::string(buffer, static_cast<std::size_t>(size)) : std::string();
}

// Counts datagrams until recv fails, which it does once nothing is left to take without waiting.
int ConsoleProbe::Drain() {
  char buffer[512];
  int count = 0;
  while (::recv(console_, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) ++count;
  return count;
}

std::vector<double> ConsoleProbe::RoundTrips(const std::string& commandText, int count,
                                             std::chrono::microseconds pause) {
  std::vector<double> samples;
  // Clears replies left from earlier calls, which would otherwise satisfy the first wait at once.
  Drain();
  const std::string packet = "\xFF\xFF\xFF\xFF" + commandText;
  for (int i = 0; i < count; ++i) {
    // Taken before the send, so each sample includes the send call itself.
    const Clock::time_point start = Clock::now();
    ::send(sender_, packet.data(), packet.size(), 0);
    if (WaitReply(kReplyTimeoutMs).empty()) throw std::runtime_error("no reply to " + commandText);
    samples.push_back(MicrosecondsSince(start));
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  return samples;
}

bool ConsoleProbe::AnswersAll(const std::string& commandText, double rate, int count) {
  Drain();
  const std::string packet = "\xFF\xFF\xFF\xFF" + commandText;
  // At rate 2000 the spacing is 0.5 ms, and the i-th send is due at start + i × 0.5 ms. Measuring
  // from start keeps lateness from adding up.
  const std::chrono::duration<double> spacing(1.0 / rate);
  const Clock::time_point start = Clock::now();
  int answered = 0;
  for (int i = 0; i < count; ++i) {
    const auto due = start + std::chrono::duration_cast<Clock::duration>(spacing * i);
    while (Clock::now() < due) answered += Drain();
    ::send(sender_, packet.data(), packet.size(), 0);
  }
  while (answered < count && !WaitReply(kQuietMs).empty()) answered += 1 + Drain();
  // Replies drained while pacing count too. The loop after the burst stops once count are in or
  // kQuietMs pass without one.
  return answered == count;
}

int DefaultReceiveBuffer() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Stays 0 when the socket or getsockopt fails.
  int size = 0;
  socklen_t length = sizeof size;
  ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, &length);
  ::close(fd);
  return size;
}

}  // namespace rlwt::bench
