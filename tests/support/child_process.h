#pragma once
// A program started by a test or a benchmark: its standard input and output are pipes, it
// dies with the process that started it, and it is killed and reaped when this object goes.
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace rlwt::test {

class ChildProcess {
 public:
  // argv[0] is the program's file name; environment entries "NAME=value" are added to ours.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits up to timeoutMs for an output line that starts with prefix and returns it; lines
  // before it are kept for TakeLines. Nothing when the time is up or the output ended.
  std::optional<std::string> WaitForLine(const std::string& prefix, int timeoutMs);
  // The lines that came so far and were not returned yet, reading what waits now.
  std::vector<std::string> TakeLines();
  void WriteLine(const std::string& line);
  // Ends the program's standard input: it reads the end of the file.
  void CloseInput();
  // True while the process has not ended.
  bool Running();
  // Sends the signal, waits for the end, and returns the process's resource usage.
  rusage Stop(int signal);
  // The resident memory now, in kB, from /proc; 0 when it is gone.
  long ResidentKb() const;

 private:
  bool ReadAvailable(int timeoutMs);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
  bool ended_ = false;
};

}  // namespace rlwt::test
