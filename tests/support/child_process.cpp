/*
 * Starts a program whose standard input and output are pipes, with given environment entries ahead
 * of the parent's own, and reads its output as lines. The constructor forks and execs.
 * ReadAvailable moves what arrives into pending_, splits finished lines into lines_, and sets
 * ended_ at end of output. WaitForLine and TakeLines both consume lines_. Running looks for an
 * exit without reaping it; Stop signals and reaps the process, and the destructor kills a still
 * running child and closes both pipe ends.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace rlwt::test {

namespace {

// Reads errno, so it must be called straight after the failing call.
std::runtime_error SystemFailure(const std::string& action) {
  return std::runtime_error(action + ": " + std::strerror(errno));
}

// The pointers point into the strings, which must outlive them and not be resized; the trailing
// nullptr ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) {
  std::vector<std::string> arguments = argv;
  std::vector<std::string> variables = environment;
  // The given entries come first, followed by every entry of this process's environment.
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  // Prepared before the fork: the child only calls what is safe there.
  std::vector<char*> argumentPointers = Pointers(arguments);
  std::vector<char*> variablePointers = Pointers(variables);

  int toChild[2];
  int fromChild[2];
  // O_CLOEXEC closes the unused pipe ends in the child at execve; the copies dup2 makes on stdin
  // and stdout do not carry the flag and stay open.
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
    throw SystemFailure("pipe");
  }
  // Taken before the fork so the child can tell whether the parent died before PR_SET_PDEATHSIG
  // took effect.
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw SystemFailure("fork");
  if (pid_ == 0) {
    // Never outlive the starter, whatever happens to it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent is already gone, so the death signal would never come; the child exits at once.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(toChild[0], STDIN_FILENO);
    ::dup2(fromChild[1], STDOUT_FILENO);
    ::execve(argumentPointers[0], argumentPointers.data(), variablePointers.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  // The parent keeps the write end of the child's input and the read end of its output.
  input_ = toChild[1];
  output_ = fromChild[0];
}

ChildProcess::~ChildProcess() {
  if (Running()) Stop(SIGKILL);
  ::close(input_);
  ::close(output_);
}

// True when a chunk was read; false on timeout, on a poll failure, and at end of output or a read
// error, where ended_ is set and later calls return at once.
bool ChildProcess::ReadAvailable(int timeoutMs) {
  if (ended_) return false;
  pollfd probe{output_, POLLIN, 0};
  if (::poll(&probe, 1, timeoutMs) != 1) return false;
  char chunk[4096];
  const ssize_t count = ::read(output_, chunk, sizeof chunk);
  if (count <= 0) {
    ended_ = true;
    return false;
  }
  pending_.append(chunk, static_cast<std::size_t>(count));
  // A line without its "\n" waits in pending_: chunks "ab\ncd" then "e\n" give "ab", then "cde". A
  // last line that never gets one is not returned.
  for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
    lines_.push_back(pending_.substr(0, end));
    pending_.erase(0, end + 1);
  }
  return true;
}

// Stored lines are searched first, so a matching line read during an earlier call is found without
// waiting.
std::optional<std::string> ChildProcess::WaitForLine(const std::string& prefix, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (auto line = lines_.begin(); line != lines_.end(); ++line) {
      if (line->compare(0, prefix.size(), prefix) != 0) continue;
      std::string found = *line;
      lines_.erase(line);
      return found;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A read that timed out without end of output loops back; the time left is then recomputed and
    // ends the wait.
    if (left.count() <= 0 || (!ReadAvailable(static_cast<int>(left.count())) && ended_)) {
      return std::nullopt;
    }
  }
}

std::vector<std::string> ChildProcess::TakeLines() {
  // Zero timeout: reads until nothing more is waiting.
  while (ReadAvailable(0)) {
  }
  std::vector<std::string> taken;
  taken.swap(lines_);
  return taken;
}

void ChildProcess::WriteLine(const std::string& line) {
  const std::string bytes = line + "\n";
  if (::write(input_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw SystemFailure("writing to the child");
  }
}

void ChildProcess::CloseInput() {
  ::close(input_);
  // The destructor's later close then just fails on -1 instead of closing a descriptor number
  // reused since.
  input_ = -1;
}

// With WNOHANG, si_pid stays 0 while no exit is pending, so an exited but unreaped process already
// reads as not running.
bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  siginfo_t info{};
  // Looks without reaping, so that Stop still gets the resource usage.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Calls interrupted by a signal are retried. Setting pid_ to -1 afterwards makes Running false and
// a second Stop return zero usage.
rusage ChildProcess::Stop(int signal) {
  rusage usage{};
  if (pid_ <= 0) return usage;
  ::kill(pid_, signal);
  int status = 0;
  while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return usage;
}

// A line "VmRSS:    1234 kB" gives 1234: stol skips the spaces and stops at " kB". Once stopped,
// pid_ is -1 and the status file is not found, which gives 0.
long ChildProcess::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace rlwt::test
