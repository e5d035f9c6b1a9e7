/*
 * Runs the real program as a child process and talks to it through the lines the child prints and
 * reads. The constructor copies the program into its folder and writes an rlwt.ini that points at
 * id1/. Start spawns it and waits for "ready". The error, press and box methods then write a
 * command line and wait for the matching answer. Error lines begin with the program's file name
 * and ": ", which are stripped before they are returned. VirtualDisplay runs Xvfb and supplies the
 * environment that puts a program on it.
 */
#include "tests/load/live_program.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "scripts/recording_scripts.h"
#include "tests/support/temp_dir.h"

namespace rlwt::test {

namespace {

constexpr int kStartTimeoutMs = 60'000;
constexpr int kClickTimeoutMs = 10'000;
constexpr char kXvfb[] = "/usr/bin/Xvfb";

// The error box writes "<title>: <message>"; the title is the program's file name.
constexpr char kErrorPrefix[] = "reelwright: ";
// sizeof counts the terminating null, so one less gives the prefix length, 12 for "reelwright: ".
constexpr std::size_t kErrorPrefixSize = sizeof kErrorPrefix - 1;

}  // namespace

LiveProgram::LiveProgram(const std::string& folder) : folder_(folder) {
  std::filesystem::copy_file(RLWT_REELWRIGHT_ON, folder_ + "reelwright",
                             std::filesystem::copy_options::overwrite_existing);
  ::mkdir(Id1().c_str(), 0755);
  // Lines end in CRLF, and KeyName and PathName use the header's constants, which the load tests
  // check the files against.
  WriteFile(SettingsFile(), std::string("[Settings]\r\nKeyName=") + kKeyName +
                                "\r\nPathName=" + kPathName + "\r\nID1Path=" + Id1() + "\r\n");
}

void LiveProgram::Start(const std::vector<std::string>& environment) {
  process_ =
      std::make_unique<ChildProcess>(std::vector<std::string>{folder_ + "reelwright"}, environment);
  // The 60-second wait covers a slow start under the sanitizers. On a timeout process_ is still
  // set, so Running and Process keep working.
  if (!process_->WaitForLine("ready", kStartTimeoutMs)) {
    throw std::runtime_error("the program did not start");
  }
}

std::vector<std::string> LiveProgram::TakeErrors() {
  std::vector<std::string> errors;
  for (const std::string& line : process_->TakeLines()) {
    if (line.rfind(kErrorPrefix, 0) == 0) errors.push_back(line.substr(kErrorPrefixSize));
  }
  return errors;
}

std::vector<std::string> LiveProgram::WaitErrors(std::size_t count, int timeoutMs) {
  std::vector<std::string> errors;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (errors.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Each pass waits only for the time left, clamped at zero. With a 10 s limit and the first
    // error at 9.5 s, the second gets 500 ms.
    const auto line =
        process_->WaitForLine(kErrorPrefix, static_cast<int>(std::max<long>(0, left.count())));
    // A timeout returns the errors gathered so far, which may be fewer than count.
    if (!line) break;
    errors.push_back(line->substr(kErrorPrefixSize));
  }
  return errors;
}

void LiveProgram::Press(const std::string& button) {
  process_->WriteLine(button);
  if (!process_->WaitForLine("done " + button, kClickTimeoutMs)) {
    throw std::runtime_error("the program did not handle " + button);
  }
}

int LiveProgram::VisibleBoxes() {
  process_->WriteLine("BOXES");
  const auto answer = process_->WaitForLine("boxes ", kClickTimeoutMs);
  if (!answer || !process_->WaitForLine("done BOXES", kClickTimeoutMs)) {
    throw std::runtime_error("the program did not count its boxes");
  }
  // substr(6) skips "boxes " and leaves the number, so "boxes 1" gives 1.
  return std::stoi(answer->substr(6));
}

std::string LiveProgram::RecordScript() const { return Id1() + kRecordScriptName; }
std::string LiveProgram::StopScript() const { return Id1() + kStopScriptName; }

VirtualDisplay::VirtualDisplay() {
  if (!std::filesystem::exists(kXvfb)) {
    throw std::runtime_error(std::string(kXvfb) + " is missing: install the Debian package xvfb");
  }
  // Xvfb picks a free display number and writes it to the descriptor given.
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      kXvfb, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
  // An empty prefix matches the first line, which is the display number Xvfb writes to descriptor
  // 1.
  const auto number = server_->WaitForLine("", kStartTimeoutMs);
  if (!number) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + *number;
}

VirtualDisplay::~VirtualDisplay() {
  // Let it remove its lock file and socket.
  server_->Stop(SIGTERM);
}

std::vector<std::string> VirtualDisplay::Environment() const {
  return {"DISPLAY=" + name_, "QT_QPA_PLATFORM=xcb"};
}

std::uintmax_t ProgramFileSize() { return std::filesystem::file_size(RLWT_REELWRIGHT_ON); }

std::vector<std::string> WithoutQuarantine(const char* moreOptions) {
#if defined(__SANITIZE_ADDRESS__)
  const char* given = std::getenv("ASAN_OPTIONS");
  // With ASAN_OPTIONS unset and moreOptions given, the entry is
  // "ASAN_OPTIONS=:quarantine_size_mb=0:strict_string_checks=0".
  return {std::string("ASAN_OPTIONS=") + (given ? given : "") + ":quarantine_size_mb=0" +
          (moreOptions ? std::string(":") + moreOptions : "")};
#else
  (void)moreOptions;
  return {};
#endif
}

}  // namespace rlwt::test
