#pragma once
// The game's side of the benchmark: sends CommandPackets to the listener port and takes
// the replies on the console port, timing them.
#include <chrono>
#include <string>
#include <vector>

namespace rlwt::bench {

class ConsoleProbe {
 public:
  ConsoleProbe();  // binds the console port with a large buffer, so that no reply is lost here
  ~ConsoleProbe();
  ConsoleProbe(const ConsoleProbe&) = delete;
  ConsoleProbe& operator=(const ConsoleProbe&) = delete;

  void Send(const std::string& commandText);
  // The next reply, or "" when none comes within timeoutMs.
  std::string WaitReply(int timeoutMs);
  // Throws away every reply waiting now; returns how many there were.
  int Drain();
  // Microseconds from each send to its reply, one after another, with pause after each
  // reply before the next send; throws when a reply is lost.
  std::vector<double> RoundTrips(const std::string& commandText, int count,
                                 std::chrono::microseconds pause = {});
  // Sends count commands evenly spaced at rate per second and says whether every one of
  // them was answered.
  bool AnswersAll(const std::string& commandText, double rate, int count);

 private:
  int console_;
  int sender_;
};

// The receive buffer a new UDP socket gets here, in bytes: the one both programs listen with.
int DefaultReceiveBuffer();

}  // namespace rlwt::bench
