#pragma once
// The real program with ON pressed (reelwright-on), installed in a folder of its own beside
// a player's rlwt.ini, with the game's id1 folder there too, and started as a child process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace rlwt::test {

inline constexpr char kKeyName[] = "space";
inline constexpr char kPathName[] = "demos/";

class LiveProgram {
 public:
  // folder ends in "/". The program is copied there, and rlwt.ini and id1/ are made.
  explicit LiveProgram(const std::string& folder);

  // Starts the program and waits until it serves; throws when it does not.
  void Start(const std::vector<std::string>& environment = {});
  ChildProcess& Process() { return *process_; }
  bool Running() { return process_ && process_->Running(); }

  // The messages its error box showed since the last call.
  std::vector<std::string> TakeErrors();
  // Waits up to timeoutMs for count messages and returns those that came.
  std::vector<std::string> WaitErrors(std::size_t count, int timeoutMs);
  // Presses ON or OFF, or dismisses the open error box, and waits until that was handled.
  void Press(const std::string& button);
  // The error boxes on the screen now.
  int VisibleBoxes();

  const std::string& Folder() const { return folder_; }
  std::string Id1() const { return folder_ + "id1/"; }
  std::string SettingsFile() const { return folder_ + "rlwt.ini"; }
  std::string RecordScript() const;
  std::string StopScript() const;

 private:
  std::string folder_;
  std::unique_ptr<ChildProcess> process_;
};

// An X server of the test's own (Xvfb), for the program's real windows and boxes; it ends
// with this object. Throws when it does not start.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // What a program started with them draws on this display.
  std::vector<std::string> Environment() const;
  // What a program on a display needs of AddressSanitizer (WithoutQuarantine): the X
  // keyboard library calls strndup on names that are counted, not terminated, which the
  // strict string checks take for an overflow.
  static constexpr char kSanitizerOptions[] = "strict_string_checks=0";

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

// The size of the program's file: the room an installation needs beside its files.
std::uintmax_t ProgramFileSize();

// The environment entry that keeps AddressSanitizer's quarantine of freed memory out of
// the program's resident size, added to what the suite was given, with moreOptions when
// given; nothing without AddressSanitizer.
std::vector<std::string> WithoutQuarantine(const char* moreOptions = nullptr);

}  // namespace rlwt::test
