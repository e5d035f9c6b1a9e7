// The floor for round trips and the sustained rate: the least a program on this machine
// does to answer TIME, STATUS and PLUS with Reelwright's replies. One socket, poll(), one
// datagram per wake-up, no toolkit; for PLUS it also rewrites both scripts the way
// Reelwright does, a temporary file renamed over the old one.
//   floor-poll <id1 folder with trailing />
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "bench/floor_common.h"
#include "control/messages.h"
#include "scripts/recording_scripts.h"

namespace {

using namespace rlwt::bench;

void Replace(const std::string& fileName, const std::string& folder, const std::string& content) {
  std::string temporary = folder + ".rlwt-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0 ||
      ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
      ::close(fd) != 0 || ::rename(temporary.c_str(), fileName.c_str()) != 0) {
    std::perror("floor-poll: writing a script");
  }
}

std::string TimeOfDayText() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: floor-poll <id1 folder>\n");
    return 2;
  }
  const std::string id1 = argv[1];
  const int fd = BindListener();
  if (fd < 0) {
    std::perror("floor-poll: binding the listener");
    return 1;
  }
  const sockaddr_in console = LoopbackAddress(kConsolePort);
  const std::string statusReply = PrintPacket(rlwt::IdleStatusMessage(kKeyName, kPathName, ""));
  int counter = 0;
  std::puts("ready");
  std::fflush(stdout);

  char buffer[kReceiveRoom];
  pollfd watch{fd, POLLIN, 0};
  for (;;) {
    if (::poll(&watch, 1, -1) != 1) continue;
    const ssize_t size = ::recv(fd, buffer, sizeof buffer, 0);
    if (size <= 4) continue;
    const std::string command(buffer + 4,
                              ::strnlen(buffer + 4, static_cast<std::size_t>(size) - 4));
    std::string reply;
    if (command == "TIME") reply = PrintPacket(rlwt::TimeMessage(TimeOfDayText()));
    if (command == "STATUS") reply = statusReply;
    if (command == "PLUS")
      reply = PrintPacket(rlwt::CounterMessage(rlwt::ZeroPadded(++counter, 4)));
    if (reply.empty()) continue;
    ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&console),
             sizeof console);
    if (command == "PLUS") {
      const rlwt::ScriptValues values{kKeyName, kPathName, "", rlwt::ZeroPadded(counter, 4)};
      Replace(id1 + rlwt::kRecordScriptName, id1, rlwt::RecordScriptText(values));
      Replace(id1 + rlwt::kStopScriptName, id1, rlwt::StopScriptText(values));
    }
  }
}
