// Start-up of the real window: the settings read, the first show with its ReadyMessage,
// the edits filled, the packet prefix on the clipboard and the settings file rewritten.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <array>
#include <stdexcept>

#include "control/messages.h"
#include "tests/qt/support/window_fixture.h"

namespace rlwt {
namespace {

using Texts = std::vector<std::string>;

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

}  // namespace
}  // namespace rlwt
