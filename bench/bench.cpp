// Measures Reelwright against the floor, side by side in one run, and prints a table of
// medians and ratios. Each round starts the floor program and Reelwright in turn on the
// same ports, so both meet the same machine; tools/bench runs this in a private network
// namespace.
//   rlwt-bench [--rounds N]
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/console_probe.h"
#include "bench/floor_common.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using rlwt::bench::ConsoleProbe;
using rlwt::test::ChildProcess;
using rlwt::test::TempDir;

constexpr int kWarmUp = 200;
constexpr int kRoundTrips = 400;
constexpr int kPlusRoundTrips = 100;  // each rewrites two files on the disk
constexpr int kRateTrialSeconds = 0;  // see RateTrialCount
constexpr int kRateSearchSteps = 6;
constexpr int kCallgroundFew = 200;
constexpr int kCallgroundMany = 1200;
constexpr int kReadyTimeoutMs = 300'000;  // a Qt program under valgrind starts slowly
constexpr int kSettleMs = 300;
constexpr char kValgrind[] = "/usr/bin/valgrind";

const std::vector<std::string> kQtEnvironment{"QT_QPA_PLATFORM=offscreen"};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A folder laid out as Reelwright is installed: the program (when one is copied in), the
// settings file a player has, and the game's id1 folder for the scripts.
class Site {
 public:
  explicit Site(const std::string& programToCopy = {}) {
    rlwt::test::WriteFile(dir_.file("rlwt.ini"),
                          std::string("[Settings]\r\nKeyName=") + rlwt::bench::kKeyName +
                              "\r\nPathName=" + rlwt::bench::kPathName + "\r\nID1Path=" + Id1() +
                              "\r\n");
    ::mkdir(Id1().c_str(), 0755);
    if (programToCopy.empty()) return;
    program_ = dir_.file("reelwright");
    std::filesystem::copy_file(programToCopy, program_);
  }
  const std::string& Program() const { return program_; }
  std::string Id1() const { return dir_.file("id1/"); }
  std::string File(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  std::string program_;
};

// A program that answers on the listener port once it has said "ready".
std::unique_ptr<ChildProcess> StartServing(const std::vector<std::string>& argv,
                                           const std::vector<std::string>& environment = {}) {
  auto child = std::make_unique<ChildProcess>(argv, environment);
  if (!child->WaitForLine("ready", kReadyTimeoutMs)) {
    throw std::runtime_error(argv[0] + " did not get ready");
  }
  for (const std::string& line : child->TakeLines()) {
    if (line.rfind("error", 0) == 0) throw std::runtime_error(argv[0] + ": " + line);
  }
  return child;
}

// The two contenders of one comparison, each started fresh for every round.
struct Contender {
  std::string name;
  std::function<std::unique_ptr<ChildProcess>(const Site&)> start;
};

struct Pair {
  Contender floor;
  Contender program;
};

struct Row {
  std::string measure;
  std::string floorName;
  std::string unit;
  double floor = 0;
  double program = 0;
  double goal = 0;
  bool higherIsBetter = false;
};

// Runs measure on a fresh instance of each contender, rounds times, floor first.
void Alternate(const Pair& pair, int rounds,
               const std::function<void(const Site&, bool isFloor)>& measure) {
  for (int round = 0; round < rounds; ++round) {
    for (const Contender* contender : {&pair.floor, &pair.program}) {
      measure(Site(), contender == &pair.floor);
      (void)contender;
    }
  }
}

}  // namespace
