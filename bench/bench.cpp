// Measures Reelwright against the floor, side by side in one run, and prints a table of
// medians and ratios. In every round the floor program and Reelwright are started in turn,
// fresh, on the same ports and with the same settings, so both meet the same machine.
// tools/bench builds everything and runs this in a private network namespace.
//   rlwt-bench [--rounds N]
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/console_probe.h"
#include "bench/floor_common.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using rlwt::bench::ConsoleProbe;
using rlwt::test::ChildProcess;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUp = 200;
constexpr int kRoundTrips = 400;
constexpr int kPlusRoundTrips = 100;  // each one rewrites two files
constexpr double kRateTrialSeconds = 0.4;
constexpr int kRateTrialMinimum = 1000;
constexpr double kRateStart = 2000;
constexpr double kRateCeiling = 2'000'000;
constexpr int kRateSearchSteps = 6;
constexpr int kRateAttempts = 2;
constexpr int kInstructionRunFew = 200;
constexpr int kInstructionRunMany = 1200;
constexpr int kReadyTimeoutMs = 300'000;  // a Qt program under valgrind starts slowly
constexpr int kStartUpTimeoutMs = 60'000;
constexpr int kSettleMs = 300;
constexpr char kValgrind[] = "/usr/bin/valgrind";

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A folder laid out as Reelwright is installed: the settings file a player has, the game's
// id1 folder for the scripts, and the program when one is installed there.
class Site {
 public:
  Site() {
    rlwt::test::WriteFile(File("rlwt.ini"), std::string("[Settings]\r\nKeyName=") +
                                                rlwt::bench::kKeyName +
                                                "\r\nPathName=" + rlwt::bench::kPathName +
                                                "\r\nID1Path=" + Id1() + "\r\n");
    ::mkdir(Id1().c_str(), 0755);
  }
  // Copies the program in, so that it finds its settings beside itself.
  std::string Install(const std::string& program) const {
    const std::string installed = File("reelwright");
    std::filesystem::copy_file(program, installed);
    return installed;
  }
  std::string Id1() const { return dir_.file("id1/"); }
  std::string File(const std::string& name) const { return dir_.file(name); }

 private:
  rlwt::test::TempDir dir_;
};

// A program measured: its command line in a given site, and whether it is a Qt program.
struct Contender {
  std::string name;
  std::function<std::vector<std::string>(const Site&)> commandLine;
  bool qt = true;

  std::vector<std::string> Environment() const {
    if (!qt) return {};
    return {"QT_QPA_PLATFORM=offscreen"};
  }
};

const Contender kFloorPoll{"floor-poll",
                           [](const Site& site) -> std::vector<std::string> {
                             return {RLWT_BENCH_FLOOR_POLL, site.Id1()};
                           },
                           false};
const Contender kFloorQtNotifier{"floor-qt-notifier", [](const Site&) -> std::vector<std::string> {
                                   return {RLWT_BENCH_FLOOR_QT_NOTIFIER};
                                 }};
const Contender kFloorQtWindow{"floor-qt-window", [](const Site&) -> std::vector<std::string> {
                                 return {RLWT_BENCH_FLOOR_QT_WINDOW};
                               }};
// The real program with ON pressed, as a player has it running.
const Contender kReelwrightOn{"reelwright", [](const Site& site) -> std::vector<std::string> {
                                return {site.Install(RLWT_BENCH_REELWRIGHT_ON)};
                              }};
// The real program as it starts.
const Contender kReelwright{"reelwright", [](const Site& site) -> std::vector<std::string> {
                              return {site.Install(RLWT_BENCH_REELWRIGHT)};
                            }};

// The driver keeps the first core and every program measured runs on the second, so that
// floor and program always meet the same placement. Nothing is pinned on one core.
class Cores {
 public:
  Cores() : pinned_(::sysconf(_SC_NPROCESSORS_ONLN) >= 2) { Pin(kDriverCore); }

  // Starts the child on the second core; the mask is inherited at the fork.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& commandLine,
                                      const std::vector<std::string>& environment) const {
    Pin(kChildCore);
    auto child = std::make_unique<ChildProcess>(commandLine, environment);
    Pin(kDriverCore);
    return child;
  }

 private:
  static constexpr int kDriverCore = 0;
  static constexpr int kChildCore = 1;

  void Pin(int core) const {
    if (!pinned_) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    ::sched_setaffinity(0, sizeof set, &set);
  }

  bool pinned_;
};

const Cores& TheCores() {
  static const Cores cores;
  return cores;
}

// Starts a program that answers on the listener port once it has said "ready".
std::unique_ptr<ChildProcess> StartServing(const std::vector<std::string>& commandLine,
                                           const Contender& contender) {
  auto child = TheCores().Start(commandLine, contender.Environment());
  if (!child->WaitForLine("ready", kReadyTimeoutMs)) {
    throw std::runtime_error(contender.name + " did not get ready");
  }
  for (const std::string& line : child->TakeLines()) {
    // Reelwright's error box, without a display, writes "<title>: <message>".
    if (line.rfind("reelwright: ", 0) == 0) throw std::runtime_error(line);
  }
  return child;
}

struct Row {
  std::string measure;
  std::string floorName;
  std::string unit;
  double floor = 0;
  double program = 0;
  double goal = 0;  // the largest ratio allowed, or with higherIsBetter the smallest
  bool higherIsBetter = false;
};

// Samples of one measure, the floor's and the program's.
struct Samples {
  std::vector<double> floor;
  std::vector<double> program;
  std::vector<double>& Of(bool isFloor) { return isFloor ? floor : program; }
};

// Calls measure in a fresh site for each of the two, rounds times, the floor first.
void Alternate(int rounds, const std::function<void(const Site&, bool isFloor)>& measure) {
  for (int round = 0; round < rounds; ++round) {
    for (const bool isFloor : {true, false}) measure(Site(), isFloor);
  }
}

std::vector<Row> RoundTripRows(ConsoleProbe& probe, int rounds) {
  struct Command {
    const char* text;
    int count;
    double goal;
  };
  const Command commands[] = {
      {"TIME", kRoundTrips, 1.1}, {"STATUS", kRoundTrips, 1.1}, {"PLUS", kPlusRoundTrips, 1.3}};
  std::map<std::string, Samples> samples;
  Alternate(rounds, [&](const Site& site, bool isFloor) {
    const Contender& contender = isFloor ? kFloorPoll : kReelwrightOn;
    const auto child = StartServing(contender.commandLine(site), contender);
    probe.RoundTrips("STATUS", kWarmUp);
    for (const Command& command : commands) {
      std::vector<double>& into = samples[command.text].Of(isFloor);
      const std::vector<double> taken = probe.RoundTrips(command.text, command.count);
      into.insert(into.end(), taken.begin(), taken.end());
    }
  });
  std::vector<Row> rows;
  for (const Command& command : commands) {
    Samples& taken = samples[command.text];
    rows.push_back({std::string("round trip ") + command.text, kFloorPoll.name, "us",
                    Median(taken.floor), Median(taken.program), command.goal});
  }
  return rows;
}

// The highest rate of STATUS answered without a drop: doubled until a drop, then halved
// in on the edge. A rate holds when one of a few trials at it loses nothing, so that a
// moment in which the machine served someone else does not decide it.
double ZeroDropRate(ConsoleProbe& probe) {
  const auto trial = [&probe](double rate) {
    const int count = std::max(kRateTrialMinimum, static_cast<int>(rate * kRateTrialSeconds));
    for (int attempt = 0; attempt < kRateAttempts; ++attempt) {
      if (probe.AnswersAll("STATUS", rate, count)) return true;
    }
    return false;
  };
  double good = 0;
  double bad = kRateStart;
  while (bad <= kRateCeiling && trial(bad)) {
    good = bad;
    bad *= 2;
  }
  for (int step = 0; step < kRateSearchSteps; ++step) {
    const double middle = (good + bad) / 2;
    (trial(middle) ? good : bad) = middle;
  }
  return good;
}

Row RateRow(ConsoleProbe& probe, int rounds) {
  Samples rates;
  Alternate(rounds, [&](const Site& site, bool isFloor) {
    const Contender& contender = isFloor ? kFloorPoll : kReelwrightOn;
    const auto child = StartServing(contender.commandLine(site), contender);
    probe.RoundTrips("STATUS", kWarmUp);
    rates.Of(isFloor).push_back(ZeroDropRate(probe));
  });
  return {"zero-drop STATUS rate",
          kFloorPoll.name,
          "/s",
          Median(rates.floor),
          Median(rates.program),
          0.9,
          true};
}

double CallgrindTotal(const std::string& outputFile) {
  std::ifstream in(outputFile);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("totals:", 0) == 0) return std::stod(line.substr(7));
  }
  throw std::runtime_error("no totals in " + outputFile);
}

// The instructions valgrind counts over a whole run with count STATUS round trips in it,
// start and end included.
double InstructionsOfRun(ConsoleProbe& probe, const Contender& contender, int count) {
  const Site site;
  const std::string output = site.File("callgrind.out");
  std::vector<std::string> commandLine{kValgrind, "--tool=callgrind", "-q",
                                       "--callgrind-out-file=" + output};
  for (const std::string& word : contender.commandLine(site)) commandLine.push_back(word);
  auto child = StartServing(commandLine, contender);
  probe.RoundTrips("STATUS", count);
  child->Stop(SIGTERM);  // valgrind writes its counts on the way out
  return CallgrindTotal(output);
}

// Two runs that differ only in the number of round trips: the difference is the cost of
// the datagrams alone, through the whole event loop, without start and end.
double InstructionsPerDatagram(ConsoleProbe& probe, const Contender& contender) {
  const double few = InstructionsOfRun(probe, contender, kInstructionRunFew);
  const double many = InstructionsOfRun(probe, contender, kInstructionRunMany);
  return (many - few) / (kInstructionRunMany - kInstructionRunFew);
}

std::vector<Row> InstructionRows(ConsoleProbe& probe) {
  if (::access(kValgrind, X_OK) != 0) {
    std::fprintf(stderr,
                 "rlwt-bench: %s is missing (apt-get install valgrind): no instruction counts\n",
                 kValgrind);
    return {};
  }
  return {{"instructions per STATUS", kFloorQtNotifier.name, "",
           InstructionsPerDatagram(probe, kFloorQtNotifier),
           InstructionsPerDatagram(probe, kReelwrightOn), 1.2}};
}

// From the start of the process to the first byte of its first datagram, and the most
// memory it held, with a moment after that datagram to settle.
std::vector<Row> StartUpRows(ConsoleProbe& probe, int rounds) {
  Samples times;
  Samples memory;
  Alternate(rounds, [&](const Site& site, bool isFloor) {
    const Contender& contender = isFloor ? kFloorQtWindow : kReelwright;
    const std::vector<std::string> commandLine = contender.commandLine(site);
    probe.Drain();
    const Clock::time_point start = Clock::now();
    const auto child = TheCores().Start(commandLine, contender.Environment());
    if (probe.WaitReply(kStartUpTimeoutMs).empty()) {
      throw std::runtime_error(contender.name + " sent nothing");
    }
    times.Of(isFloor).push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    memory.Of(isFloor).push_back(static_cast<double>(child->Stop(SIGTERM).ru_maxrss) / 1024);
  });
  return {
      {"start-up to ReadyMessage", kFloorQtWindow.name, "ms", Median(times.floor),
       Median(times.program), 1.2},
      {"peak RSS", kFloorQtWindow.name, "MB", Median(memory.floor), Median(memory.program), 1.1}};
}

std::string Figure(double value, const std::string& unit) {
  char text[32];
  if (unit == "/s" || unit.empty()) {
    std::snprintf(text, sizeof text, "%.0f%s", value, unit.c_str());
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", value, unit.c_str());
  }
  return text;
}

void PrintTable(const std::vector<Row>& rows, int rounds) {
  std::printf("\nReelwright against the floor: medians over %d rounds; receive buffer %d bytes\n\n",
              rounds, rlwt::bench::DefaultReceiveBuffer());
  std::printf("%-26s %-18s %12s %12s %7s  %-7s %s\n", "measure", "floor program", "floor",
              "reelwright", "ratio", "goal", "");
  for (const Row& row : rows) {
    const double ratio = row.floor > 0 ? row.program / row.floor : 0;
    const bool met = row.higherIsBetter ? ratio >= row.goal : ratio <= row.goal;
    char goal[16];
    std::snprintf(goal, sizeof goal, "%s %.2f", row.higherIsBetter ? ">=" : "<=", row.goal);
    std::printf("%-26s %-18s %12s %12s %7.2f  %-7s %s\n", row.measure.c_str(),
                row.floorName.c_str(), Figure(row.floor, row.unit).c_str(),
                Figure(row.program, row.unit).c_str(), ratio, goal, met ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  int rounds = 5;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) {
    rounds = std::max(1, std::atoi(argv[2]));
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: rlwt-bench [--rounds N]\n");
    return 2;
  }
  try {
    TheCores();  // the driver takes its core before it measures anything
    ConsoleProbe probe;
    std::vector<Row> rows;
    const auto add = [&rows](const char* what, std::vector<Row> more) {
      std::fprintf(stderr, "rlwt-bench: %s done\n", what);
      rows.insert(rows.end(), more.begin(), more.end());
    };
    add("round trips", RoundTripRows(probe, rounds));
    add("rates", {RateRow(probe, rounds)});
    add("instructions", InstructionRows(probe));
    add("start-up", StartUpRows(probe, rounds));
    PrintTable(rows, rounds);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "rlwt-bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
