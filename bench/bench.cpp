// Measures Reelwright against the floor, side by side in one run, and prints a table of
// medians and ratios. In every round the floor program and Reelwright are started in turn,
// fresh, on the same ports and with the same settings, so both meet the same machine.
// tools/bench builds everything and runs this in a private network namespace.
//   rlwt-bench [--rounds N] [--windows BUILD]
// With --windows, BUILD is the Windows edition's build folder, and the driver runs inside a
// Wine session (tools/wine-session) whose server stays up between the programs.
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
constexpr int kInstructionRunMany = 10'200;
// Long enough for the program to be back waiting in its event loop before the next datagram
// comes, even under valgrind, so that every datagram has a wake-up of its own.
constexpr std::chrono::microseconds kInstructionPause{1000};
constexpr int kReadyTimeoutMs = 300'000;  // a Qt program under valgrind starts slowly
constexpr int kStartUpTimeoutMs = 60'000;
constexpr int kSettleMs = 300;
constexpr std::chrono::seconds kIdleTime{60};
constexpr char kValgrind[] = "/usr/bin/valgrind";
constexpr char kCallgrindControl[] = "/usr/bin/callgrind_control";
constexpr char kWineLoader[] = "/usr/bin/wine";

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
  // Copies the program in under name, so that it finds its settings beside itself.
  std::string Install(const std::string& program, const std::string& name = "reelwright") const {
    const std::string installed = File(name);
    std::filesystem::copy_file(program, installed);
    return installed;
  }
  std::string Id1() const { return dir_.file("id1/"); }
  std::string File(const std::string& name) const { return dir_.file(name); }

 private:
  rlwt::test::TempDir dir_;
};

// A program measured: its command line in a given site, and what it runs on.
struct Contender {
  enum class Kind { kPlain, kQt, kWine };

  std::string name;
  std::function<std::vector<std::string>(const Site&)> commandLine;
  Kind kind = Kind::kQt;

  std::vector<std::string> Environment() const {
    if (kind != Kind::kQt) return {};
    return {"QT_QPA_PLATFORM=offscreen"};
  }
};

const Contender kFloorPoll{"floor-poll",
                           [](const Site& site) -> std::vector<std::string> {
                             return {RLWT_BENCH_FLOOR_POLL, site.Id1()};
                           },
                           Contender::Kind::kPlain};
const Contender kFloorQtNotifier{"floor-qt-notifier", [](const Site&) -> std::vector<std::string> {
                                   return {RLWT_BENCH_FLOOR_QT_NOTIFIER};
                                 }};
const Contender kFloorQtWidgets{"floor-qt-widgets", [](const Site&) -> std::vector<std::string> {
                                  return {RLWT_BENCH_FLOOR_QT_WIDGETS};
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

// A Windows program of the given build folder, installed as reelwright.exe and run by Wine.
Contender WineContender(const std::string& name, const std::string& program) {
  return {name,
          [program](const Site& site) -> std::vector<std::string> {
            return {kWineLoader, site.Install(program, "reelwright.exe")};
          },
          Contender::Kind::kWine};
}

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

// Starts a program that answers on the listener port once it has said "ready". Its standard
// input is then closed: nobody drives it any more, and only its own event sources remain.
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
  child->CloseInput();
  return child;
}

struct Row {
  std::string measure;
  std::string floorName;
  std::string unit;
  double floor = 0;
  double program = 0;
  // The largest ratio allowed, or with higherIsBetter the smallest; none for a row that is
  // there for information.
  std::optional<double> goal;
  bool higherIsBetter = false;
  // Met all the same when the program's figure is no more than this above the floor's.
  double slack = 0;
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

struct InstructionRun {
  double instructions;
  Clock::duration length;
};

// The instructions valgrind counts from the program's first datagram on, with count STATUS
// round trips in the run and the run at least minimumLength long. The counts are zeroed
// once the program is ready, so that what its start-up took, which varies, is left out.
InstructionRun InstructionsOfRun(ConsoleProbe& probe, const Contender& contender, int count,
                                 Clock::duration minimumLength) {
  const Site site;
  const std::string output = site.File("callgrind.out");
  std::vector<std::string> commandLine{kValgrind, "--tool=callgrind", "-q",
                                       "--callgrind-out-file=" + output};
  for (const std::string& word : contender.commandLine(site)) commandLine.push_back(word);
  auto child = StartServing(commandLine, contender);
  const std::string zero = std::string(kCallgrindControl) + " --zero " +
                           std::to_string(child->pid()) + " >/dev/null 2>&1";
  if (std::system(zero.c_str()) != 0) throw std::runtime_error("callgrind_control failed");
  const Clock::time_point start = Clock::now();
  probe.RoundTrips("STATUS", count, kInstructionPause);
  const Clock::duration taken = Clock::now() - start;
  if (taken < minimumLength) std::this_thread::sleep_for(minimumLength - taken);
  child->Stop(SIGTERM);  // valgrind writes its counts on the way out
  return {CallgrindTotal(output), std::max(taken, minimumLength)};
}

// Two runs of the same length that differ only in the number of round trips: the
// difference is the cost of the datagrams alone, through the whole event loop, one wake-up
// for each, without start and end and without what the program does as time goes by (the
// blinking cursor of the window's edit).
double InstructionsPerDatagram(ConsoleProbe& probe, const Contender& contender) {
  const InstructionRun many =
      InstructionsOfRun(probe, contender, kInstructionRunMany, Clock::duration::zero());
  const InstructionRun few = InstructionsOfRun(probe, contender, kInstructionRunFew, many.length);
  return (many.instructions - few.instructions) / (kInstructionRunMany - kInstructionRunFew);
}

std::vector<Row> InstructionRows(ConsoleProbe& probe) {
  for (const char* tool : {kValgrind, kCallgrindControl}) {
    if (::access(tool, X_OK) != 0) {
      std::fprintf(stderr,
                   "rlwt-bench: %s is missing (apt-get install valgrind): no instruction counts\n",
                   tool);
      return {};
    }
  }
  return {{"instructions per STATUS", kFloorQtNotifier.name, "",
           InstructionsPerDatagram(probe, kFloorQtNotifier),
           InstructionsPerDatagram(probe, kReelwrightOn), 1.2}};
}

// Starts the program in a fresh site and waits for its first datagram: the milliseconds
// from the start of the process to its first byte, and after a moment to settle, the most
// memory the process held, in MB.
std::pair<double, double> StartUp(ConsoleProbe& probe, const Contender& contender) {
  const Site site;
  const std::vector<std::string> commandLine = contender.commandLine(site);
  probe.Drain();
  const Clock::time_point start = Clock::now();
  const auto child = TheCores().Start(commandLine, contender.Environment());
  if (probe.WaitReply(kStartUpTimeoutMs).empty()) {
    throw std::runtime_error(contender.name + " sent nothing");
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
  return {ms, static_cast<double>(child->Stop(SIGTERM).ru_maxrss) / 1024};
}

// Start-up and peak memory of the program beside each of the floors, all started in turn
// in every round. Rows against the first floor carry the goals; the others are there for
// information.
std::vector<Row> StartUpRows(ConsoleProbe& probe, int rounds, const Contender& program,
                             const std::vector<Contender>& floors, std::optional<double> timeGoal,
                             std::optional<double> memoryGoal, const std::string& suffix) {
  std::vector<Samples> times(floors.size());
  std::vector<Samples> memory(floors.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < floors.size(); ++i) {
      const auto [ms, mb] = StartUp(probe, floors[i]);
      times[i].floor.push_back(ms);
      memory[i].floor.push_back(mb);
    }
    const auto [ms, mb] = StartUp(probe, program);
    for (std::size_t i = 0; i < floors.size(); ++i) {
      times[i].program.push_back(ms);
      memory[i].program.push_back(mb);
    }
  }
  std::vector<Row> rows;
  for (std::size_t i = 0; i < floors.size(); ++i) {
    const bool first = i == 0;
    rows.push_back({"start-up to ReadyMessage" + suffix, floors[i].name, "ms",
                    Median(times[i].floor), Median(times[i].program),
                    first ? timeGoal : std::nullopt});
    rows.push_back({"peak RSS" + suffix, floors[i].name, "MB", Median(memory[i].floor),
                    Median(memory[i].program), first ? memoryGoal : std::nullopt});
  }
  return rows;
}

// The context switches of every thread of the process so far: the voluntary ones, each a
// wake-up after the process waited, and the involuntary ones, where the machine gave its
// core to someone else.
struct ContextSwitches {
  double voluntary = 0;
  double involuntary = 0;
};

ContextSwitches ContextSwitchesOf(pid_t pid) {
  ContextSwitches switches;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::string name = line.substr(0, colon);
      const double count =
          name.find("ctxt_switches") != std::string::npos ? std::stod(line.substr(colon + 1)) : 0;
      if (name == "voluntary_ctxt_switches") switches.voluntary += count;
      if (name == "nonvoluntary_ctxt_switches") switches.involuntary += count;
    }
  }
  return switches;
}

// The context switches of the whole process over kIdleTime, the program with its listener
// open (no alarm set, not recording) beside the floor with the same window, both running
// at the same time. The wake-ups carry the goal; the involuntary switches only say how
// busy the machine was.
std::vector<Row> IdleRows(ConsoleProbe& probe) {
  const Site floorSite;
  const Site programSite;
  probe.Drain();
  const auto floor =
      TheCores().Start(kFloorQtWidgets.commandLine(floorSite), kFloorQtWidgets.Environment());
  if (probe.WaitReply(kStartUpTimeoutMs).empty()) {
    throw std::runtime_error(kFloorQtWidgets.name + " sent nothing");
  }
  floor->CloseInput();
  const auto program = StartServing(kReelwrightOn.commandLine(programSite), kReelwrightOn);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const ContextSwitches floorBefore = ContextSwitchesOf(floor->pid());
  const ContextSwitches programBefore = ContextSwitchesOf(program->pid());
  std::this_thread::sleep_for(kIdleTime);
  const ContextSwitches floorAfter = ContextSwitchesOf(floor->pid());
  const ContextSwitches programAfter = ContextSwitchesOf(program->pid());
  // Both have the blinking cursor of the focused edit: a timer of the same period that
  // falls once more or once less into the time, by its phase alone.
  return {{"wake-ups, 60 s idle", kFloorQtWidgets.name, "",
           floorAfter.voluntary - floorBefore.voluntary,
           programAfter.voluntary - programBefore.voluntary, 1.0, false, 1},
          {"involuntary switches, 60 s idle", kFloorQtWidgets.name, "",
           floorAfter.involuntary - floorBefore.involuntary,
           programAfter.involuntary - programBefore.involuntary, std::nullopt}};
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
  std::printf("%-34s %-18s %12s %12s %7s  %-7s %s\n", "measure", "floor program", "floor",
              "reelwright", "ratio", "goal", "");
  for (const Row& row : rows) {
    const double ratio = row.floor > 0 ? row.program / row.floor : 0;
    char goal[16] = "-";
    const char* verdict = "";
    if (row.goal) {
      const bool met = row.higherIsBetter ? ratio >= *row.goal
                                          : row.program <= row.floor + row.slack ||
                                                (row.floor > 0 && ratio <= *row.goal);
      std::snprintf(goal, sizeof goal, "%s %.2f", row.higherIsBetter ? ">=" : "<=", *row.goal);
      verdict = met ? "met" : "MISSED";
    }
    std::printf("%-34s %-18s %12s %12s %7.2f  %-7s %s\n", row.measure.c_str(),
                row.floorName.c_str(), Figure(row.floor, row.unit).c_str(),
                Figure(row.program, row.unit).c_str(), ratio, goal, verdict);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  int rounds = 5;
  std::string windowsBuild;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--windows") == 0 && i + 1 < argc) {
      windowsBuild = argv[++i];
    } else {
      std::fprintf(stderr, "usage: rlwt-bench [--rounds N] [--windows BUILD]\n");
      return 2;
    }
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
    add("start-up",
        StartUpRows(probe, rounds, kReelwright, {kFloorQtWidgets, kFloorQtWindow}, 1.1, 1.05, ""));
    add("idle", IdleRows(probe));
    if (!windowsBuild.empty()) {
      const Contender program = WineContender("reelwright.exe", windowsBuild + "/reelwright.exe");
      const Contender floor =
          WineContender("floor-win32-window", windowsBuild + "/bench/floor-win32-window.exe");
      // The first start in a Wine session loads what every later one finds ready.
      for (const Contender* contender : {&floor, &program}) StartUp(probe, *contender);
      add("Windows edition",
          StartUpRows(probe, rounds, program, {floor}, std::nullopt, std::nullopt, ", Wine"));
    }
    PrintTable(rows, rounds);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "rlwt-bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
