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
#include <vector>

#include "tools/rlwt_console/typed_commands.h"

namespace rlwt::console {

namespace {

using Clock = std::chrono::steady_clock;

// Prints the next waiting datagram; false when none was waiting after all.
bool PrintDatagram(ConsoleLink& link, RenderStyle style) {
  const std::optional<Bytes> datagram = link.Receive();
  if (!datagram) return false;
  const std::string shown = RenderDatagram(*datagram, style);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fflush(stdout);
  return true;
}

struct TypedInput {
  bool sent = false;   // at least one command went out
  bool ended = false;  // standard input has ended
};

// Sends the lines that standard input has completed; once the input has ended, its
// unfinished last line too.
TypedInput ReadTypedInput(ConsoleLink& link, Bytes& pending) {
  char chunk[4096];
  const ssize_t size = ::read(STDIN_FILENO, chunk, sizeof chunk);
  if (size < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  if (size <= 0) {
    const Bytes last = CommandOfLine(pending);
    if (!last.empty()) link.SendCommand(last);
    return {.sent = !last.empty(), .ended = true};
  }
  pending.append(chunk, static_cast<std::size_t>(size));
  const std::vector<Bytes> commands = TakeTypedCommands(pending);
  for (const Bytes& command : commands) link.SendCommand(command);
  return {.sent = !commands.empty(), .ended = false};
}

// Silence is otherwise indistinguishable from a Reelwright that is not there.
void SayNoAnswer(std::uint16_t reelwrightPort) {
  const std::string line = "rlwt-console: no answer from Reelwright on port " +
                           std::to_string(reelwrightPort) + ": is it running and listening?\n";
  std::fputs(line.c_str(), stderr);
}

std::optional<Clock::time_point> Earliest(const std::optional<Clock::time_point>& a,
                                          const std::optional<Clock::time_point>& b) {
  if (!a || !b) return a ? a : b;
  return std::min(*a, *b);
}

// Milliseconds until the deadline for poll(): -1 waits without end.
int PollTimeout(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

void RunConsoleSession(ConsoleLink& link, const ConsoleOptions& options, RenderStyle style) {
  const std::chrono::milliseconds linger = options.lingerAfterCommands;
  bool readingInput = options.commands.empty();
  std::optional<Clock::time_point> end;
  // While set, commands went out and no datagram has come back since.
  std::optional<Clock::time_point> answerDue;
  // After the last command, the wait for an answer is the linger; none when it is zero.
  const auto lingerAfterCommands = [&](bool awaitingAnswer) {
    end = Clock::now() + linger;
    answerDue.reset();
    if (awaitingAnswer && linger.count() > 0) answerDue = end;
  };
  if (!readingInput) {
    for (const Bytes& command : options.commands) link.SendCommand(command);
    lingerAfterCommands(true);
  }
  Bytes pending;
  for (;;) {
    pollfd watched[] = {{link.Handle(), POLLIN, 0}, {readingInput ? STDIN_FILENO : -1, POLLIN, 0}};
    const int ready = ::poll(watched, 2, PollTimeout(Earliest(end, answerDue)));
    if (ready < 0 && errno != EINTR) throw Failure(std::string("poll: ") + std::strerror(errno));
    if (ready > 0 && watched[0].revents != 0 && PrintDatagram(link, style)) answerDue.reset();
    if (ready > 0 && watched[1].revents != 0) {
      const TypedInput input = ReadTypedInput(link, pending);
      if (input.sent) answerDue = Clock::now() + kAnswerWait;
      if (input.ended) {
        readingInput = false;
        lingerAfterCommands(answerDue.has_value());
      }
    }
    const Clock::time_point now = Clock::now();
    if (answerDue && now >= *answerDue) {
      SayNoAnswer(options.reelwrightPort);
      answerDue.reset();
    }
    if (end && now >= *end) return;
  }
}

}  // namespace rlwt::console
