// Faults that meet the running program: a full disk, a read-only or missing id1 folder, a
// read-only rlwt.ini, no file descriptors left, the listener port taken. Each shows its
// message, the program keeps running, rlwt.ini and both scripts stay whole, and the same
// command works once the fault is gone.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/load/live_program.h"
#include "tests/load/whole_files.h"
#include "tests/support/console_listener.h"
#include "tests/support/temp_dir.h"

namespace rlwt::test {
namespace {

constexpr int kReplyTimeoutMs = 10'000;
constexpr int kErrorTimeoutMs = 10'000;
constexpr std::uintmax_t kDiskRoom = 8u << 20;  // beside the program itself

void Mount(const std::string& source, const std::string& target, const char* type,
           unsigned long flags, const std::string& options = {}) {
  if (::mount(source.c_str(), target.c_str(), type, flags,
              options.empty() ? nullptr : options.c_str()) != 0) {
    throw std::runtime_error("mount " + target + ": " + std::strerror(errno));
  }
}

// A read-only view of a file or folder, laid over it, as a read-only disk would be.
void MakeReadOnly(const std::string& path) {
  Mount(path, path, nullptr, MS_BIND);
  Mount("", path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY);
}

void Unmount(const std::string& path) {
  if (::umount2(path.c_str(), MNT_DETACH) != 0) {
    throw std::runtime_error("umount " + path + ": " + std::strerror(errno));
  }
}

// The lowest descriptor number the process does not use: the next one it would get.
rlim_t NextDescriptor(pid_t pid) {
  std::set<rlim_t> used;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    used.insert(std::stoul(entry.path().filename().string()));
  }
  rlim_t next = 0;
  while (used.count(next)) ++next;
  return next;
}

// Sends a command, then STATUS, and waits for the idle status line: the program has handled
// the command and serves. Replies to the command itself go by.
bool Handled(ConsoleListener& console, const std::string& command) {
  console.DrainPackets();
  SendCommand(command);
  SendCommand("STATUS");
  for (std::string packet; !(packet = console.WaitPacket(kReplyTimeoutMs)).empty();) {
    if (packet.find("-- NOT RECORDING --") != std::string::npos) return true;
  }
  return false;
}

// Gives this process a mount table of its own, once, so that the mounts the tests make stay
// with it and its children. "" when done, or why not.
std::string PrivateMounts() {
  static const std::string failure = []() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("making mounts private: ") + std::strerror(errno);
    }
    return "";
  }();
  return failure;
}

class FaultTest : public ::testing::Test {
 protected:
  // The program installed on a small disk of its own, serving, with both scripts written
  // once and a key saved.
  void SetUp() override {
    ASSERT_EQ(PrivateMounts(), "") << "the fault suite needs root with CAP_SYS_ADMIN";
    const std::uintmax_t size = ProgramFileSize() + kDiskRoom;
    Mount("tmpfs", dir.path(), "tmpfs", 0, "size=" + std::to_string(size));
    program = std::make_unique<LiveProgram>(dir.path());
    program->Start();
    ASSERT_TRUE(Handled(console, "PLUS"));
    ASSERT_TRUE(Handled(console, "KEY=before"));
    ASSERT_EQ(program->TakeErrors(), std::vector<std::string>{});
  }

  void TearDown() override {
    program.reset();
    ::umount2(dir.path().c_str(), MNT_DETACH);
  }

  void ExpectFilesWhole() {
    EXPECT_TRUE(IsWholeSettings(ReadFile(program->SettingsFile())))
        << ReadFile(program->SettingsFile());
    EXPECT_TRUE(IsWholeRecordScript(ReadFile(program->RecordScript()), kPathName));
    EXPECT_TRUE(IsWholeStopScript(ReadFile(program->StopScript())));
    for (const std::string& folder : {program->Folder(), program->Id1()}) {
      for (const std::string& name : ListDir(folder)) {
        EXPECT_EQ(name.rfind(".rlwt-", 0), std::string::npos) << "left behind: " << folder << name;
      }
    }
  }

  TempDir dir;
  ConsoleListener console;
  std::unique_ptr<LiveProgram> program;
};

struct Fault {
  const char* name;
  // What meets the fault: PLUS writes both scripts; INCREMENT writes the record script and
  // sends nothing, so only the write can fail; KEY= writes rlwt.ini from its edit's change
  // handler and again itself, so it fails twice.
  const char* command;
  void (*begin)(LiveProgram& program);
  void (*end)(LiveProgram& program);
  // The error box's text; for rlwt.ini the file's name and "." follow.
  const char* message;
};

void FillDisk(LiveProgram& program) {
  std::ofstream filler(program.Folder() + "filler", std::ios::binary);
  const std::string block(1 << 16, 'x');
  while (filler.write(block.data(), block.size())) {
  }
}
void EmptyDisk(LiveProgram& program) { std::remove((program.Folder() + "filler").c_str()); }
void LockId1(LiveProgram& program) { MakeReadOnly(program.Id1()); }
void UnlockId1(LiveProgram& program) { Unmount(program.Id1()); }
void RemoveId1(LiveProgram& program) {
  std::filesystem::rename(program.Id1(), program.Folder() + "id1.away");
}
void RestoreId1(LiveProgram& program) {
  std::filesystem::rename(program.Folder() + "id1.away", program.Id1());
}
void LockSettings(LiveProgram& program) { MakeReadOnly(program.SettingsFile()); }
void UnlockSettings(LiveProgram& program) { Unmount(program.SettingsFile()); }

rlimit savedLimit;
void UseUpDescriptors(LiveProgram& program) {
  // The sanitizers check the type of a caught exception by probing memory through a pipe
  // the first time they meet it; with no descriptor left that probe would fail. They meet
  // it here first, in a write that fails for another reason and changes nothing.
  RemoveId1(program);
  SendCommand("PREPARE");
  ASSERT_EQ(program.WaitErrors(1, kErrorTimeoutMs), std::vector<std::string>{"Invalid filename."});
  RestoreId1(program);

  const pid_t pid = program.Process().pid();
  ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &savedLimit), 0);
  const rlimit none{NextDescriptor(pid), savedLimit.rlim_max};
  ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &none, nullptr), 0);
}
void FreeDescriptors(LiveProgram& program) {
  ASSERT_EQ(::prlimit(program.Process().pid(), RLIMIT_NOFILE, &savedLimit, nullptr), 0);
}

const Fault kFaults[] = {
    {"FullDiskForScripts", "PLUS", FillDisk, EmptyDisk, "I/O error 28."},
    {"FullDiskForSettings", "KEY", FillDisk, EmptyDisk, "Unable to write to "},
    {"ReadOnlyId1", "PLUS", LockId1, UnlockId1, "File access denied."},
    {"RemovedId1", "PLUS", RemoveId1, RestoreId1, "Invalid filename."},
    {"ReadOnlySettings", "KEY", LockSettings, UnlockSettings, "Unable to write to "},
    {"NoDescriptorsLeft", "INCREMENT", UseUpDescriptors, FreeDescriptors, "Too many open files."},
};

class Faults : public FaultTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(Faults, ShowTheirMessageKeepFilesWholeAndPass) {
  const Fault& fault = GetParam();
  const bool settings = std::string(fault.command) == "KEY";
  const std::string expected =
      settings ? fault.message + program->SettingsFile() + "." : fault.message;
  const std::string recordBefore = ReadFile(program->RecordScript());
  const std::string stopBefore = ReadFile(program->StopScript());
  const std::string settingsBefore = ReadFile(program->SettingsFile());

  fault.begin(*program);
  SendCommand(settings ? "KEY=during" : fault.command);
  const std::size_t failures = settings ? 2 : 1;
  EXPECT_EQ(program->WaitErrors(failures, kErrorTimeoutMs),
            std::vector<std::string>(failures, expected));
  EXPECT_TRUE(program->Running());
  fault.end(*program);

  // Old or new, never cut short; here, since nothing could be written, the old.
  ExpectFilesWhole();
  EXPECT_EQ(ReadFile(program->RecordScript()), recordBefore);
  EXPECT_EQ(ReadFile(program->StopScript()), stopBefore);
  EXPECT_EQ(ReadFile(program->SettingsFile()), settingsBefore);

  ASSERT_TRUE(Handled(console, settings ? "KEY=after" : fault.command))
      << "the program stopped serving";
  EXPECT_EQ(program->TakeErrors(), std::vector<std::string>{});
  ExpectFilesWhole();
  if (settings) {
    EXPECT_EQ(SettingOf(ReadFile(program->SettingsFile()), "KeyName"), "after");
  } else {
    EXPECT_EQ(CounterOf(ReadFile(program->RecordScript()), kPathName), "0003");
  }
}

INSTANTIATE_TEST_SUITE_P(Load, Faults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& test) {
                           return std::string(test.param.name);
                         });

TEST(PortTaken, OnFailsWithTheBindingMessageAndWorksOnceThePortIsFree) {
  TempDir dir;
  ConsoleListener console;
  LiveProgram program(dir.path());
  auto holder = std::make_unique<ConsoleListener>(21000);  // another program on the port
  program.Start();
  // Window creation binds the port for a moment, then ON tries: both fail.
  EXPECT_EQ(program.TakeErrors(),
            std::vector<std::string>(2, "Error 98 (Address already in use) Binding Socket."));

  holder.reset();
  program.Press("ON");
  EXPECT_TRUE(Handled(console, "STATUS"));
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{});
  EXPECT_TRUE(program.Running());
}

}  // namespace
}  // namespace rlwt::test
