// Start-up of the real window: the settings read, the first show with its ReadyMessage,
// the edits filled, the packet prefix on the clipboard and the settings file rewritten.
// And the real program on a platform that nobody sees: its failures reach standard error.
#include <arpa/inet.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <array>
#include <filesystem>
#include <stdexcept>

#include "control/messages.h"
#include "tests/qt/support/window_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/console_listener.h"
#include "tests/support/temp_dir.h"

namespace rlwt {
namespace {

using Texts = std::vector<std::string>;

constexpr int kProgramTimeoutMs = 30'000;

class StartUp : public test::WindowFixture {
 protected:
  void SetUp() override { QGuiApplication::clipboard()->setText("left by another program"); }

  Texts EditTexts() const {
    Texts texts;
    for (const char* name : test::kEditNames) {
      texts.push_back(Child<QLineEdit>(name).text().toStdString());
    }
    return texts;
  }
};

TEST_F(StartUp, WithoutSettingsFileEverythingStaysEmptyAndNoFileIsMade) {
  WindowFixture::StartUp();
  EXPECT_EQ(console.DrainTexts(), Texts{ReadyMessage("", "")});
  EXPECT_EQ(EditTexts(), (Texts{"", "", "", ""}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kPacketPrefix);
  EXPECT_FALSE(test::Exists(SettingsFile()));
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(StartUp, WithSettingsFileTheEditsShowItAndItIsWrittenBack) {
  test::WriteFile(SettingsFile(), "[Settings]\r\nKeyName=mouse2\r\nPathName=demos/\r\n");
  WindowFixture::StartUp();
  EXPECT_EQ(console.DrainTexts(), Texts{ReadyMessage("mouse2", "demos/")});
  EXPECT_EQ(EditTexts(), (Texts{"mouse2", "demos/", "", "c:\\games\\quake\\id1\\"}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kPacketPrefix);
  // The key that was missing is stored with its default from now on.
  EXPECT_EQ(
      test::ReadFile(SettingsFile()),
      "[Settings]\r\nKeyName=mouse2\r\nPathName=demos/\r\nID1Path=c:\\games\\quake\\id1\\\r\n");
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(StartUp, MinimisedTheFirstShowWaitsUntilTheWindowIsRestored) {
  MakeWindow();
  Logic().LoadSettings();
  window->showMinimized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(console.DrainTexts().empty());
  EXPECT_NE(QGuiApplication::clipboard()->text(), kPacketPrefix);

  window->showNormal();
  EXPECT_EQ(console.DrainTexts(), Texts{ReadyMessage("", "")});
  window->showMinimized();
  window->showNormal();
  EXPECT_TRUE(console.DrainTexts().empty());
}

// Root passes every permission check. Without CAP_DAC_OVERRIDE in this thread's effective
// set a read-only file refuses it as it would refuse its owner; the capability stays
// permitted and is taken up again at the end.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    Call(SYS_capget);
    saved_ = data_;
    data_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    Call(SYS_capset);
  }
  ~WithoutPermissionOverride() {
    data_ = saved_;
    Call(SYS_capset);
  }

 private:
  void Call(long call) {
    header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
    if (::syscall(call, &header_, data_.data()) != 0) throw std::runtime_error("capget/capset");
  }
  __user_cap_header_struct header_{};
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> data_{}, saved_{};
};

TEST_F(StartUp, ReadOnlySettingsFileGivesOneBoxPerSettingThenTheWindowComesUp) {
  const std::string stored = "[Settings]\r\nKeyName=mouse2\r\nPathName=demos/\r\nID1Path=id1/\r\n";
  test::WriteFile(SettingsFile(), stored);
  ASSERT_EQ(::chmod(SettingsFile().c_str(), 0444), 0);
  {
    WithoutPermissionOverride notRoot;
    WindowFixture::StartUp();
  }
  EXPECT_EQ(boxes.Texts(), Texts(3, UnableToWrite()));
  for (const test::SeenBox& box : boxes.Seen()) EXPECT_EQ(box.title, "reelwright");
  EXPECT_EQ(EditTexts(), (Texts{"mouse2", "demos/", "", "id1/"}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kPacketPrefix);
  EXPECT_EQ(test::ReadFile(SettingsFile()), stored);
}

// Another program on the control port: the program's listener fails at start-up.
class PortTaken {
 public:
  PortTaken() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(21000);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address)) {
      throw std::runtime_error("cannot take port 21000");
    }
  }
  ~PortTaken() { ::close(fd_); }

 private:
  int fd_;
};

TEST(InvisibleStartUp, HoweverThePlatformIsChosenTheErrorBoxesGoToStandardError) {
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> unset;
  } cases[] = {
      {"offscreen set by hand", {"QT_QPA_PLATFORM=offscreen"}, {}},
      {"minimal set by hand", {"QT_QPA_PLATFORM=minimal"}, {}},
      {"no display named", {}, {"-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}},
  };
  test::TempDir dir;
  // The program keeps its settings beside itself: a copy, never the build tree's.
  std::filesystem::copy_file(RLWT_REELWRIGHT_PROGRAM, dir.file("reelwright"));
  PortTaken portTaken;
  for (const auto& c : cases) {
    std::vector<std::string> command{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", "env"};
    command.insert(command.end(), c.unset.begin(), c.unset.end());
    command.push_back(dir.file("reelwright"));
    test::ChildProcess program(command, c.environment);
    EXPECT_TRUE(program.WaitForLine("reelwright: Error 98 (Address already in use) Binding Socket.",
                                    kProgramTimeoutMs))
        << c.name;
    EXPECT_TRUE(program.Running()) << c.name;
  }
}

// With ListenAtStart and KeepCounter, the real program serves a command sent as soon as it
// says it is ready, and a kill loses neither the counter nor the name.
TEST(RealProgram, ListensAtStartAndKeepsTheCounterThroughAKill) {
  test::TempDir dir;
  std::filesystem::copy_file(RLWT_REELWRIGHT_PROGRAM, dir.file("reelwright"));
  test::WriteFile(dir.file("rlwt.ini"),
                  "[Settings]\r\nKeyName=k\r\nPathName=demos/\r\nID1Path=" + dir.path() +
                      "/\r\nListenAtStart=1\r\nKeepCounter=1\r\n");
  test::ConsoleListener console;
  // The datagrams that come: the ready message first, then the replies to the commands.
  const auto run = [&](const std::vector<std::string>& commands, std::size_t replies) {
    test::ChildProcess program({dir.file("reelwright")}, {"QT_QPA_PLATFORM=offscreen"});
    Texts packets{console.WaitPacket(kProgramTimeoutMs)};
    for (const std::string& command : commands) test::SendCommand(command);
    while (packets.size() < replies + 1) packets.push_back(console.WaitPacket(kProgramTimeoutMs));
    program.Stop(SIGKILL);
    return packets;
  };
  const Texts first = run({"NAME=duel", "PLUS", "PLUS"}, 4);
  const char counter[] = "\xFF\xFF\xFF\xFFn\n\n\nCounter : 0002\n\r";
  // Each datagram ends with the literal's own zero byte.
  EXPECT_EQ(first.back(), std::string(counter, sizeof counter)) << "the second PLUS";

  const Texts second = run({"PREPARE"}, 1);
  const char prepared[] =
      "\xFF\xFF\xFF\xFFn\n\n\n\x85 Start and stop configs prepared for duel\n\r"
      "\x85 Starting with duel0002.qwd\n\r";
  EXPECT_EQ(second.back(), std::string(prepared, sizeof prepared));
}

}  // namespace
}  // namespace rlwt
