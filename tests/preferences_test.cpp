// The opt-in preferences in rlwt.ini: where console texts go, listening from the start, and
// the demo counter kept across runs; and that a file without them behaves as before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "control/messages.h"
#include "core/settings_file.h"
#include "tests/support/console_listener.h"
#include "tests/support/controller_fixture.h"
#include "tests/support/loopback.h"
#include "tests/support/privileges.h"

namespace rlwt {
namespace {

using test::ReadFile;
using test::WriteFile;

struct ConsolePortCase {
  std::string value;
  std::optional<unsigned> port;  // nothing: the default
  bool toSender;
};

// Prints a case as its quoted value, so failing parameters are readable in gtest output.
void PrintTo(const ConsolePortCase& c, std::ostream* out) { *out << '"' << c.value << '"'; }

class ConsolePortValue : public ::testing::TestWithParam<ConsolePortCase> {};

TEST_P(ConsolePortValue, ReadsAPortOrSenderAndNothingElse) {
  const ConsolePortCase& c = GetParam();
  // A rejected value falls back to the default setting, so rejection shows up as no port and no
  // sender.
  const ConsolePortSetting setting = ReadConsolePort(c.value).value_or(ConsolePortSetting{});
  EXPECT_EQ(setting.port, c.port);
  EXPECT_EQ(setting.toSender, c.toSender);
}

// Accepted values are plain digits from 1 to 65535, leading zeros allowed ("027005" gives 27005),
// or "sender" in any letter case. A sign, a blank, a trailing letter, 0, 65536 and the empty
// string are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsolePortValue,
    ::testing::Values(
        ConsolePortCase{"27001", 27001, false}, ConsolePortCase{"27005", 27005, false},
        ConsolePortCase{"1", 1, false}, ConsolePortCase{"65535", 65535, false},
        ConsolePortCase{"027005", 27005, false}, ConsolePortCase{"sender", std::nullopt, true},
        ConsolePortCase{"SeNDer", std::nullopt, true}, ConsolePortCase{"0", std::nullopt, false},
        ConsolePortCase{"65536", std::nullopt, false},
        ConsolePortCase{"70000", std::nullopt, false}, ConsolePortCase{"-1", std::nullopt, false},
        ConsolePortCase{"+5", std::nullopt, false}, ConsolePortCase{"abc", std::nullopt, false},
        ConsolePortCase{"27001x", std::nullopt, false},
        ConsolePortCase{" sender ", std::nullopt, false},
        ConsolePortCase{" 27005", std::nullopt, false}, ConsolePortCase{"", std::nullopt, false}));

// Uses the base fixture's controller, temporary folder, console listener and recorded error boxes.
class Preferences : public test::ControllerFixture {
 protected:
  std::string ShownErrors() const {
    std::string shown;
    // One recorded box message per line, so an empty string means no box was shown.
    for (const Bytes& message : errors.messages()) shown += message + "\n";
    return shown;
  }
  // rlwt.ini with the three kept settings and the lines given; the id1 path is the
  // temporary folder, so the scripts can be written.
  void WriteSettings(const std::string& lines) {
    // The kept settings come first, in the program's own order, so a whole file can be compared
    // with KeptLines() plus the expected extra lines.
    WriteFile(SettingsFile(), "[Settings]\r\nKeyName=k\r\nPathName=demos/\r\nID1Path=" +
                                  dir.path() + "/\r\n" + lines);
  }
  std::string KeptLines() const {
    return "[Settings]\r\nKeyName=k\r\nPathName=demos/\r\nID1Path=" + dir.path() + "/\r\n";
  }
  // A run that ends as a killed program does: no shutdown, nothing written at the end.
  void Restart() {
    controller.reset();
    StartUp();
    // Drains the new start's ready text, so later counts see only what the test causes.
    console.DrainTexts();
  }
};

struct StartCase {
  std::string name;
  std::string lines;
  bool toSender, listenAtStart, keepCounter;
  std::int32_t demoCounter;
  std::string fileName;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class PreferencesAtStart : public Preferences, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PreferencesAtStart, AreReadShownInTheMenuAndNeverWrittenBack) {
  const StartCase& c = GetParam();
  WriteSettings(c.lines);
  StartUp();
  EXPECT_EQ(controller->replyToSenderItem.Checked(), c.toSender);
  EXPECT_EQ(controller->listenAtStartItem.Checked(), c.listenAtStart);
  EXPECT_EQ(controller->keepCounterItem.Checked(), c.keepCounter);
  // With ListenAtStart=1 the endpoint is already open after StartUp, with no click.
  EXPECT_EQ(controller->Endpoint().IsOpen(), c.listenAtStart);
  EXPECT_EQ(controller->DemoCounter(), c.demoCounter);
  EXPECT_EQ(controller->Settings().fileName, c.fileName);
  EXPECT_EQ(controller->fileNameEdit.Text(), c.fileName);
  // The file equals exactly what was written, so reading the preferences neither rewrites nor
  // reorders them.
  EXPECT_EQ(ReadFile(SettingsFile()), KeptLines() + c.lines);
  EXPECT_EQ(ShownErrors(), "");
}

// DemoCounter and FileName count only under KeepCounter=1, and keys match in any letter case.
// Values other than "1", valid digits or "sender" leave the default. A negative, oversized or
// non-numeric counter reads as 0, while 2147483647 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesAtStart,
    ::testing::Values(StartCase{"NoneSet", "", false, false, false, 0, ""},
                      StartCase{"AllOn",
                                "ConsolePort=sender\r\nListenAtStart=1\r\nKeepCounter=1\r\n"
                                "DemoCounter=12\r\nFileName=duel\r\n",
                                true, true, true, 12, "duel"},
                      StartCase{"KeysInAnyCase", "consoleport=SENDER\r\nlistenatstart=1\r\n", true,
                                true, false, 0, ""},
                      StartCase{"CounterIgnoredWithoutKeepCounter",
                                "DemoCounter=12\r\nFileName=duel\r\n", false, false, false, 0, ""},
                      StartCase{"KeepCounterZero",
                                "KeepCounter=0\r\nDemoCounter=12\r\nFileName=duel\r\n", false,
                                false, false, 0, ""},
                      StartCase{"BadValues",
                                "ConsolePort= sender \r\nListenAtStart=yes\r\nKeepCounter=true\r\n",
                                false, false, false, 0, ""},
                      StartCase{"NegativeCounter", "KeepCounter=1\r\nDemoCounter=-5\r\n", false,
                                false, true, 0, ""},
                      StartCase{"CounterTooLarge", "KeepCounter=1\r\nDemoCounter=99999999999\r\n",
                                false, false, true, 0, ""},
                      StartCase{"CounterNotANumber", "KeepCounter=1\r\nDemoCounter=12abc\r\n",
                                false, false, true, 0, ""},
                      StartCase{"LargestCounter", "KeepCounter=1\r\nDemoCounter=2147483647\r\n",
                                false, false, true, 2147483647, ""}));

TEST_F(Preferences, WithoutTheKeysCommandsWriteOnlyTheKeptSettings) {
  WriteSettings("");
  StartUp();
  controller->listenOnButton.Click();
  // Each of these commands changes the counter or the name. Without KeepCounter none of them
  // writes, and neither does the typed file name.
  for (const char* command : {"NAME=duel", "PLUS", "MINUS", "PLUS", "INCREMENT", "RESET"}) {
    Receive(command);
  }
  controller->fileNameEdit.UserChanged("other");
  EXPECT_EQ(ReadFile(SettingsFile()), KeptLines());
  EXPECT_EQ(ShownErrors(), "");
}

TEST_F(Preferences, KeptCounterAndFileNameSurviveARestart) {
  WriteSettings("KeepCounter=1\r\n");
  StartUp();
  controller->listenOnButton.Click();
  Receive("NAME=duel");
  Receive("PLUS");
  Receive("PLUS");
  // Each change goes straight to the file, so the name and counter are there before any shutdown.
  EXPECT_EQ(ReadFile(SettingsFile()),
            KeptLines() + "KeepCounter=1\r\nFileName=duel\r\nDemoCounter=2\r\n");

  Restart();
  controller->listenOnButton.Click();
  // The new controller has read counter 2 and name duel from the file, so PREPARE names duel0002
  // both in its reply and in the record script.
  Receive("PREPARE");
  EXPECT_EQ(console.DrainTexts(),
            std::vector<std::string>{"\n\n\n\x85 Start and stop configs prepared for duel\n\r"
                                     "\x85 Starting with duel0002.qwd\n\r"});
  EXPECT_NE(ReadFile(dir.file("cm_record.cfg")).find("record demos/duel0002\r\n"),
            std::string::npos);
  EXPECT_EQ(ShownErrors(), "");
}

// Settings failures go as they do for the kept settings: one box for the step, and the
// step's reply and scripts still go out.
TEST_F(Preferences, ReadOnlyFileFailsOncePerCommandAndTheCommandGoesOn) {
  WriteSettings("KeepCounter=1\r\nFileName=duel\r\n");
  // 0444 leaves no write bit. The steps below return one string, which is then compared as a
  // whole.
  ASSERT_EQ(::chmod(SettingsFile().c_str(), 0444), 0);
  const std::string before = ReadFile(SettingsFile());
  const std::string seen = test::RunWithoutPrivileges([this] {
    StartUp();  // the kept settings' edits fail as before; the file name is not written
    controller->listenOnButton.Click();
    console.DrainTexts();
    std::string steps;
    for (const char* command : {"PLUS", "STATUS", "NAME=cup"}) {
      // Clearing before each command ties every box to the command that raised it.
      errors.clear();
      Receive(command);
      steps += std::string(command) + ": " + ShownErrors();
      steps += "  replies: " + std::to_string(console.DrainTexts().size()) + "\n";
    }
    // The first 22 bytes are exactly "record demos/cup0001\r\n", which shows the script was still
    // written for the new name and counter.
    return steps + "script: " + ReadFile(dir.file("cm_record.cfg")).substr(0, 22);
  });
  const std::string unable = "Unable to write to " + SettingsFile() + ".\n";
  // PLUS and NAME=cup each fail once and still reply. STATUS writes nothing, so it shows no box.
  EXPECT_EQ(seen, "PLUS: " + unable + "  replies: 1\nSTATUS:   replies: 1\nNAME=cup: " + unable +
                      "  replies: 2\nscript: record demos/cup0001\r\n");
  // After three commands the file is unchanged byte for byte.
  EXPECT_EQ(ReadFile(SettingsFile()), before);
}

struct ToggleCase {
  std::string name;
  // A pointer to member, so one test body can drive any check item of whichever controller is
  // current.
  CheckItem Controller::*item;
  std::string linesBefore;
  std::string afterFirstToggle, afterSecondToggle;
};

void PrintTo(const ToggleCase& c, std::ostream* out) { *out << c.name; }

class PreferenceToggle : public Preferences, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(PreferenceToggle, WritesItsKeyAtOnceAndIsShownAfterARestart) {
  const ToggleCase& c = GetParam();
  WriteSettings(c.linesBefore);
  StartUp();
  // Set before the toggle so that KeepCounter's first write records counter 3 and name duel.
  controller->TestState().demoCounter = 3;
  controller->fileNameEdit.UserChanged("duel");
  CheckItem& item = (*controller).*c.item;
  const bool checkedAtStart = item.Checked();
  item.Toggle();
  EXPECT_EQ(item.Checked(), !checkedAtStart);
  // The toggle writes its key immediately, without waiting for a restart or a shutdown.
  EXPECT_EQ(ReadFile(SettingsFile()), KeptLines() + c.afterFirstToggle);

  Restart();
  // Resolved again through the new controller: the earlier reference belonged to the controller
  // that Restart destroyed.
  EXPECT_EQ(((*controller).*c.item).Checked(), !checkedAtStart);
  ((*controller).*c.item).Toggle();
  // Turning an item off writes its off value, for example ConsolePort=27001, rather than removing
  // the key.
  EXPECT_EQ(ReadFile(SettingsFile()), KeptLines() + c.afterSecondToggle);
  EXPECT_EQ(ShownErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceToggle,
    ::testing::Values(ToggleCase{"ReplyToSender", &Controller::replyToSenderItem, "",
                                 "ConsolePort=sender\r\n", "ConsolePort=27001\r\n"},
                      // A port set by hand shows as unchecked and goes when the item is toggled.
                      ToggleCase{"ReplyToSenderFromAPortSetByHand", &Controller::replyToSenderItem,
                                 "ConsolePort=27005\r\n", "ConsolePort=sender\r\n",
                                 "ConsolePort=27001\r\n"},
                      ToggleCase{"ListenAtStart", &Controller::listenAtStartItem, "",
                                 "ListenAtStart=1\r\n", "ListenAtStart=0\r\n"},
                      // Turned on, it keeps the counter and name of this moment; a restart reads
                      // them back, and turned off it leaves them as they were.
                      ToggleCase{"KeepCounter", &Controller::keepCounterItem, "",
                                 "KeepCounter=1\r\nDemoCounter=3\r\nFileName=duel\r\n",
                                 "KeepCounter=0\r\nDemoCounter=3\r\nFileName=duel\r\n"}));

TEST_F(Preferences, ListenAtStartClicksOnOnceAndItsFailureIsOnsBox) {
  WriteSettings("ListenAtStart=1\r\n");
  {
    // Holding port 21000 while the controller starts makes both binds fail.
    test::ConsoleListener portTaken(21000);
    MakeController();
    controller->LoadSettings();
    controller->ListenWhenFirstShown();  // --on as well: still one click
    controller->Show();
    // The first box comes with the control socket, as every start with the port taken shows
    // it; the second is ON's.
    EXPECT_EQ(ShownErrors(),
              "Error 98 (Address already in use) Binding Socket.\n"
              "Error 98 (Address already in use) Binding Socket.\n");
    // After both failures the endpoint stays closed and ON stays enabled for another try.
    EXPECT_FALSE(controller->Endpoint().IsOpen());
    EXPECT_TRUE(controller->listenOnButton.Enabled());
    EXPECT_EQ(console.DrainTexts().size(), 1U) << "the ready message";
  }
  errors.clear();
  // With the listener released, the same settings now open the endpoint at start and disable ON.
  Restart();
  EXPECT_TRUE(controller->Endpoint().IsOpen());
  EXPECT_FALSE(controller->listenOnButton.Enabled());
  Receive("STATUS");
  // STATUS gets exactly one reply once listening started by itself.
  EXPECT_EQ(console.DrainTexts().size(), 1U);
  EXPECT_EQ(ShownErrors(), "");
}

TEST_F(Preferences, AFixedConsolePortTakesEveryText) {
  WriteSettings("ConsolePort=27005\r\n");
  // Bound before the start, so even the ready text arrives on 27005.
  test::ConsoleListener otherPort(27005);
  StartUp();
  controller->listenOnButton.Click();
  Receive("TIME");
  controller->Close();
  EXPECT_EQ(otherPort.DrainTexts().size(), 3U) << "ready, time, shutdown";
  // The default console hears none of the three texts.
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{});
}

// With ConsolePort=sender every console text follows the last command's sender, whichever
// of the game's ports and address families that is; 27001 hears nothing after the first.
TEST_F(Preferences, RepliesHeartbeatAndAlarmFollowTheLastSender) {
  const std::string alarmLine = "\x83\x83\x83\xD2\xCC\xD7\xD4\xA0\xC1\xCC\xC1\xD2\xCD\x83\x83\x83";
  const std::string banner = alarmLine + "\n\r" + alarmLine + "\n\r" + alarmLine + "\n\r" +
                             alarmLine + "\r from [::1]:21000";
  // Nothing has been received yet, so the ready text still goes to the default console.
  WriteSettings("ConsolePort=sender\r\n");
  StartUp();
  EXPECT_EQ(console.DrainTexts().size(), 1U) << "the ready message, before any command";
  controller->listenOnButton.Click();
  test::GamePeer game("127.0.0.1", 40001);
  test::GamePeer movedGame("::1", 40002);

  game.SendCommand("START");
  loop.PumpSockets();
  loop.Advance(10'000);
  game.SendCommand("ALARM-12:00:12");
  loop.PumpSockets();
  // The last command now comes from the IPv6 peer. The alarm set by the IPv4 peer fires after
  // this, so all five banners go to movedGame.
  movedGame.SendCommand("STOP");
  loop.PumpSockets();
  loop.Advance(20'000);
  // The shutdown text also follows the last sender.
  controller->Close();

  EXPECT_EQ(
      game.DrainTexts(),
      (std::vector<std::string>{"?\x85 \xD2\xE5\xE3\xEF\xF2\xE4\xE9\xEE\xE7\r from 127.0.0.1:21000",
                                "\n\n\nAlarm set for : 12:00:12\n\r from 127.0.0.1:21000"}));
  EXPECT_EQ(movedGame.DrainTexts(),
            (std::vector<std::string>{
                banner, banner, banner, banner, banner,
                "\n\n\n\x85 \xD2\xE5\xE5\xEC\xF7\xF2\xE9\xE7\xE8\xF4\xA0shutting down.\n\r from "
                "[::1]:21000"}));
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{});
  EXPECT_EQ(ShownErrors(), "");
}

}  // namespace
}  // namespace rlwt
