#include "tools/rlwt_console/console_session.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "tools/rlwt_console/typed_commands.h"

namespace rlwt::console {

namespace {

using Clock = std::chrono::steady_clock;

void PrintDatagram(ConsoleLink& link, RenderStyle style) {
  const std::optional<Bytes> datagram = link.Receive();
  if (!datagram) return;
  const std::string shown = RenderDatagram(*datagram, style);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fflush(stdout);
}

// Sends the lines that standard input has completed. False once the input has ended;
// its unfinished last line is then sent too.
bool ReadTypedInput(ConsoleLink& link, Bytes& pending) {
  char chunk[4096];
  const ssize_t size = ::read(STDIN_FILENO, chunk, sizeof chunk);
  if (size < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (size <= 0) {
    if (const Bytes last = CommandOfLine(pending); !last.empty()) link.SendCommand(last);
    return false;
  }
  pending.append(chunk, static_cast<std::size_t>(size));
  for (const Bytes& command : TakeTypedCommands(pending)) link.SendCommand(command);
  return true;
}

// Milliseconds until the deadline for poll(): -1 waits without end.
int PollTimeout(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

void RunConsoleSession(ConsoleLink& link, const ConsoleOptions& options, RenderStyle style) {
  for (const Bytes& command : options.commands) link.SendCommand(command);
  bool readingInput = options.commands.empty();
  std::optional<Clock::time_point> deadline;
  if (!readingInput) deadline = Clock::now() + options.lingerAfterCommands;
  Bytes pending;
  for (;;) {
    pollfd watched[] = {{link.Handle(), POLLIN, 0}, {readingInput ? STDIN_FILENO : -1, POLLIN, 0}};
    const int ready = ::poll(watched, 2, PollTimeout(deadline));
    if (ready < 0 && errno != EINTR) throw Failure(std::string("poll: ") + std::strerror(errno));
    if (ready > 0 && watched[0].revents != 0) PrintDatagram(link, style);
    if (ready > 0 && watched[1].revents != 0 && !ReadTypedInput(link, pending)) {
      readingInput = false;
      deadline = Clock::now() + options.lingerAfterCommands;
    }
    if (deadline && Clock::now() >= *deadline) return;
  }
}

}  // namespace rlwt::console
