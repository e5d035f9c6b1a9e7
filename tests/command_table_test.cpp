// The command table through the real socket: each text's replies, state and files.
#include <cstdio>
#include <filesystem>
#include <limits>

#include "control/messages.h"
#include "scripts/recording_scripts.h"
#include "tests/support/controller_fixture.h"
#include "tests/support/loopback.h"

namespace rlwt::test {
namespace {

class CommandTableTest : public ControllerFixture {
 protected:
  // id1Path ends with a slash because script paths are built by appending a name to it. Listening
  // is switched on so datagrams reach the controller. Startup texts and errors are cleared so each
  // test begins empty.
  void SetUp() override {
    StartUp();
    std::filesystem::create_directory(dir.file("id1"));
    controller->TestState().settings.id1Path = dir.file("id1/");
    controller->listenOnButton.Click();
    console.DrainTexts();
    errors.clear();
  }
  // Runs one command as a datagram and returns the console texts it sent.
  std::vector<Bytes> Run(const Bytes& text) {
    // Sends the text through the real socket, then collects every reply the command produced.
    Receive(text);
    return console.DrainTexts();
  }
  Bytes Script(const char* name) { return ReadFile(dir.file("id1/") + name); }
  bool ScriptExists(const char* name) { return Exists(dir.file("id1/") + name); }
  // The scripts as the game must read them, with no key and no demo folder set.
  static Bytes RecordScript(const Bytes& demo) {
    return "record " + demo + "\r\nbind  \"exec cm_stop.cfg\"\r\necho \r\necho \r\necho \r\n" +
           "echo Recording to " + demo + ".qwd\r\n" +
           "packet localhost:21000 INCREMENT\r\npacket localhost:21000 START\r\n";
  }
  static constexpr char kStopScript[] =
      "stop\r\nbind  \"exec cm_record.cfg\"\r\necho \r\necho \r\necho \r\n"
      "echo -- End of recording --\r\npacket localhost:21000 STOP\r\n";
};

TEST_F(CommandTableTest, TextsThatMatchNothingChangeNothingAndSendNothing) {
  // Each near-miss has added spaces, extra or missing letters, a non-ASCII first byte, or two
  // words.
  for (const Bytes text : {"", "TIME ", " TIME", "TIMER", "CLIP", "STATUS!", "PLUSES", "RESET0",
                           "\xE9TIME", "start stop"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Run(text).empty());
    EXPECT_EQ(controller->DemoCounter(), 0);
    EXPECT_FALSE(controller->Recording());
    // The clipboard was written once during startup, and no command may write it again.
    EXPECT_EQ(clipboard.writes(), 1);  // only the first show's
    EXPECT_TRUE(ListDir(dir.file("id1")).empty());
  }
  // Matching nothing never creates the settings file.
  EXPECT_FALSE(Exists(SettingsFile()));
  EXPECT_TRUE(errors.shown().empty());
}

TEST_F(CommandTableTest, WholeTextWordsMatchInAnyLetterCase) {
  for (const Bytes text : {"time", "Time", "TIME", "tImE"}) {
    EXPECT_EQ(Run(text), std::vector<Bytes>{TimeMessage("12:00:00")}) << text;
  }
  // 3'723'000 ms is 1 h 2 min 3 s, so 12:00:00 becomes 13:02:03.
  loop.Advance(3'723'000);
  EXPECT_EQ(Run("TIME"), std::vector<Bytes>{TimeMessage("13:02:03")});
}

TEST_F(CommandTableTest, ClipbIsAPrefixAndSendsNothing) {
  clipboard.SetText("something else");
  // CLIPBOARD starts with CLIPB and so matches, while CLIP alone matches nothing. The clipboard
  // gets the command prefix, and the console gets no reply.
  EXPECT_TRUE(Run("CLIPBOARD").empty());
  EXPECT_EQ(clipboard.text(), "packet localhost:21000 ");
}

struct ValueCase {
  Bytes text;
  Bytes keyName;
};

TEST_F(CommandTableTest, KeyTakesTheValueAfterTheFirstEqualsSignAsReceived) {
  // KEY is matched as a prefix. With no '=', the whole text is the value ("KEY" gives "KEY").
  // Otherwise the value is what follows the first '=', so "KEY x=y" gives "y" and "KEY=a=b" gives
  // "a=b". Bytes such as \xE9 are kept as received.
  const ValueCase cases[] = {
      {"KEY", "KEY"},   {"key", "key"},     {"KEY=", ""},           {"KEYS=x", "x"},
      {"KEY x=y", "y"}, {"KEY=a=b", "a=b"}, {"KEY=Space", "Space"}, {"key=\xE9t\xE9", "\xE9t\xE9"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Run(c.text), std::vector<Bytes>{KeyMessage(c.keyName)});
    EXPECT_EQ(controller->Settings().keyName, c.keyName);
    EXPECT_EQ(controller->keyEdit.Text(), c.keyName);
    // Each key is saved at once as a KeyName line ending in CRLF.
    EXPECT_NE(ReadFile(SettingsFile()).find("KeyName=" + c.keyName + "\r\n"), Bytes::npos);
  }
  EXPECT_TRUE(errors.shown().empty());
}

// PATHNAME is read as PATH, so the path becomes "x" while the file name and the scripts stay
// untouched.
TEST_F(CommandTableTest, PathnameMatchesPathOnly) {
  EXPECT_EQ(Run("PATHNAME=x"), std::vector<Bytes>{PathMessage("x")});
  EXPECT_EQ(controller->Settings().pathName, "x");
  EXPECT_EQ(controller->demoPathEdit.Text(), "x");
  EXPECT_EQ(controller->Settings().fileName, "");
  EXPECT_TRUE(ListDir(dir.file("id1")).empty());
}

TEST_F(CommandTableTest, NameSetsTheFileNameAndPreparesBothScripts) {
  for (const auto& [text, fileName] :
       std::vector<std::pair<Bytes, Bytes>>{{"NAME=demo", "demo"}, {"NAMES", "NAMES"}}) {
    SCOPED_TRACE(text);
    // Both commands reply with the file name and then with the prepared message, using counter
    // 0000. "NAMES" has no '=', so the whole text becomes the name.
    EXPECT_EQ(Run(text),
              (std::vector<Bytes>{FileNameMessage(fileName), PreparedMessage(fileName, "0000")}));
    EXPECT_EQ(controller->Settings().fileName, fileName);
    EXPECT_EQ(controller->fileNameEdit.Text(), fileName);
    EXPECT_EQ(Script(kRecordScriptName), RecordScript(fileName + "0000"));
    EXPECT_EQ(Script(kStopScriptName), kStopScript);
  }
  EXPECT_FALSE(Exists(SettingsFile()));  // the file name is never saved
}

TEST_F(CommandTableTest, ADemoNameWithABlankIsQuotedWhereTheGameRecords) {
  // The record line puts the path before the name and quotes the result because of the blank. The
  // echo line shows only the name.
  controller->TestState().settings.pathName = "demos/";
  EXPECT_EQ(Run("NAME=my demo"),
            (std::vector<Bytes>{FileNameMessage("my demo"), PreparedMessage("my demo", "0000")}));
  EXPECT_EQ(Script(kRecordScriptName),
            "record \"demos/my demo0000\"\r\nbind  \"exec cm_stop.cfg\"\r\necho \r\necho \r\n"
            "echo \r\necho Recording to my demo0000.qwd\r\npacket localhost:21000 INCREMENT\r\n"
            "packet localhost:21000 START\r\n");
  EXPECT_EQ(Script(kStopScriptName), kStopScript);
}

TEST_F(CommandTableTest, ALongValueIsCutTo255BytesAndItsReplyTo250) {
  // The value is 300 bytes long. It is stored cut to 255, and the reply never exceeds 250 bytes.
  const Bytes value(300, 'k');
  const std::vector<Bytes> replies = Run("KEY=" + value);
  EXPECT_EQ(controller->Settings().keyName, value.substr(0, 255));
  EXPECT_EQ(controller->keyEdit.Text(), value.substr(0, 255));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], KeyMessage(value.substr(0, 236)).substr(0, 250));
}

TEST_F(CommandTableTest, CounterCommandsWriteTheirScripts) {
  // MINUS at 0 leaves the counter at 0 and still writes both scripts.
  EXPECT_EQ(Run("MINUS"), std::vector<Bytes>{CounterMessage("0000")});
  EXPECT_EQ(controller->DemoCounter(), 0);
  EXPECT_EQ(Script(kRecordScriptName), RecordScript("0000"));
  EXPECT_EQ(Script(kStopScriptName), kStopScript);

  // Both scripts are removed so the next step shows which files INCREMENT writes.
  std::remove((dir.file("id1/") + kRecordScriptName).c_str());
  std::remove((dir.file("id1/") + kStopScriptName).c_str());
  // INCREMENT sends no reply and rewrites only the record script.
  EXPECT_TRUE(Run("INCREMENT").empty());
  EXPECT_EQ(controller->DemoCounter(), 1);
  EXPECT_EQ(Script(kRecordScriptName), RecordScript("0001"));
  EXPECT_FALSE(ScriptExists(kStopScriptName));

  EXPECT_EQ(Run("plus"), std::vector<Bytes>{CounterMessage("0002")});
  EXPECT_NE(Script(kRecordScriptName).find("record 0002\r\n"), Bytes::npos);
  EXPECT_EQ(Script(kRecordScriptName), RecordScript("0002"));
  EXPECT_EQ(Script(kStopScriptName), kStopScript);

  EXPECT_EQ(Run("RESET"), std::vector<Bytes>{CounterMessage("0000")});
  EXPECT_EQ(controller->DemoCounter(), 0);
}

TEST_F(CommandTableTest, TheCounterStaysAtItsLargestValue) {
  // The counter is set to the int32 maximum, which has ten digits and so needs no zero padding.
  controller->TestState().demoCounter = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(Run("PLUS"), std::vector<Bytes>{CounterMessage("2147483647")});
  Run("INCREMENT");
  // INCREMENT does not wrap around either.
  EXPECT_EQ(controller->DemoCounter(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CommandTableTest, StatusFollowsStartAndStop) {
  controller->TestState().settings.keyName = "space";
  // The idle status carries the key and two empty fields. While recording, a different message is
  // sent.
  EXPECT_EQ(Run("STATUS"), std::vector<Bytes>{IdleStatusMessage("space", "", "")});
  EXPECT_TRUE(Run("START").empty());
  EXPECT_TRUE(controller->HeartbeatRunning());
  EXPECT_EQ(Run("STATUS"), std::vector<Bytes>{RecordingStatusMessage()});
  EXPECT_TRUE(Run("STOP").empty());
  EXPECT_FALSE(controller->HeartbeatRunning());
  EXPECT_EQ(Run("status"), std::vector<Bytes>{IdleStatusMessage("space", "", "")});
}

TEST_F(CommandTableTest, AlarmReadsTheTimeAfterTheFirstDash) {
  EXPECT_EQ(Run("ALARM-22:30"), std::vector<Bytes>{AlarmSetMessage("22:30:00")});
  // 22 h 30 min is 81'000'000 ms. A new alarm is armed with five banners.
  EXPECT_EQ(controller->AlarmClock().Time(), 22 * 3'600'000 + 30 * 60'000);
  EXPECT_TRUE(controller->AlarmClock().Armed());
  EXPECT_EQ(controller->AlarmClock().BannersLeft(), 5);
  // The time is read after the first dash. A lone hour means its first minute, and a 12-hour time
  // with PM adds 12 hours.
  EXPECT_EQ(Run("alarmclock-7"), std::vector<Bytes>{AlarmSetMessage("07:00:00")});
  EXPECT_EQ(Run("ALARM-10:30 PM"), std::vector<Bytes>{AlarmSetMessage("22:30:00")});
}

TEST_F(CommandTableTest, AnAlarmThatIsNoTimeChangesNothing) {
  // The message quotes the text after the first dash, or the whole text when there is no dash.
  // 24:00 is not a valid time.
  for (const auto& [text, shown] :
       std::vector<std::pair<Bytes, Bytes>>{{"ALARM", "'ALARM' is not a valid time."},
                                            {"ALARM-", "'' is not a valid time."},
                                            {"ALARM 22:30", "'ALARM 22:30' is not a valid time."},
                                            {"ALARM-24:00", "'24:00' is not a valid time."}}) {
    errors.clear();
    EXPECT_TRUE(Run(text).empty());
    EXPECT_EQ(errors.messages(), std::vector<Bytes>{shown});
    // Errors are shown under the program's name as the title.
    EXPECT_EQ(errors.shown()[0].title, "reelwright");
    EXPECT_EQ(controller->AlarmClock().Time(), 0);
    EXPECT_FALSE(controller->AlarmClock().Armed());
    EXPECT_EQ(controller->AlarmClock().BannersLeft(), 0);
  }
}

// A failing step ends the command there, nothing before it is undone, and the error
// reaches the dispatch guard.
class CommandFailureTest : public CommandTableTest {
 protected:
  // Runs the text as a datagram's command would run, while every send fails.
  void RunWithoutNetwork(const Bytes& text) {
    // While down is in scope, every send fails.
    LoopbackDown down;
    controller->Dispatch([&] { controller->ExecuteCommand(text); });
  }
  void ExpectOneSendError() {
    ASSERT_EQ(errors.shown().size(), 1u);
    const Bytes& message = errors.shown()[0].message;
    // The message must start with "Error " and contain ") sending".
    EXPECT_EQ(message.rfind("Error ", 0), 0u) << message;
    EXPECT_NE(message.find(") sending"), Bytes::npos) << message;
  }
};

TEST_F(CommandFailureTest, RepliesThatCannotBeSent) {
  // The counter is raised before the reply fails, and no script is written after that failure.
  RunWithoutNetwork("PLUS");
  ExpectOneSendError();
  EXPECT_EQ(controller->DemoCounter(), 1);
  EXPECT_TRUE(ListDir(dir.file("id1")).empty());

  errors.clear();
  RunWithoutNetwork("NAME=demo");
  ExpectOneSendError();
  EXPECT_EQ(controller->Settings().fileName, "demo");
  EXPECT_EQ(controller->fileNameEdit.Text(), "demo");
  EXPECT_TRUE(ListDir(dir.file("id1")).empty());

  errors.clear();
  // The time is stored, but arming comes after the reply, so the alarm stays unarmed with no
  // banners.
  RunWithoutNetwork("ALARM-22:30");
  ExpectOneSendError();
  EXPECT_EQ(controller->AlarmClock().Time(), 22 * 3'600'000 + 30 * 60'000);
  EXPECT_FALSE(controller->AlarmClock().Armed());
  EXPECT_EQ(controller->AlarmClock().BannersLeft(), 0);

  errors.clear();
  RunWithoutNetwork("KEY=x");
  ExpectOneSendError();
  EXPECT_EQ(controller->Settings().keyName, "x");
  EXPECT_EQ(controller->keyEdit.Text(), "x");
  // The failed send left nothing behind on the console.
  EXPECT_TRUE(console.DrainTexts().empty());
}

TEST_F(CommandFailureTest, AFailedRecordScriptMeansNoStopScript) {
  // Scripts are aimed at a folder that does not exist.
  controller->TestState().settings.id1Path = dir.file("missing/");
  // The reply is sent before the script is written. The record script then fails, so the stop
  // script is never tried, and the missing folder is not created.
  EXPECT_EQ(Run("PLUS"), std::vector<Bytes>{CounterMessage("0001")});
  EXPECT_EQ(errors.messages(), std::vector<Bytes>{"Invalid filename."});
  EXPECT_EQ(controller->DemoCounter(), 1);
  EXPECT_FALSE(Exists(dir.file("missing")));
}

TEST_F(CommandFailureTest, PrepareWhoseStopScriptFailsSendsNoReply) {
  // A folder with the stop script's name makes that write fail after the record script is done.
  std::filesystem::create_directory(dir.file("id1/") + kStopScriptName);  // a folder in its way
  EXPECT_TRUE(Run("PREPARE").empty());
  EXPECT_EQ(errors.shown().size(), 1u);
  EXPECT_EQ(Script(kRecordScriptName), RecordScript("0000"));
}

// Each case stores the value and shows it in its edit, but refuses to write any script. The old
// scripts stay exactly as they were.
TEST_F(CommandFailureTest, AValueTheGameWouldMisreadWritesNoScriptButIsKeptAsItCame) {
  const Bytes separator = "holds a character the game reads as a command separator.";
  const Bytes quotationMark =
      "holds a quotation mark, which the game reads as the start or end of an argument.";
  const struct {
    std::vector<Bytes> texts;  // NAME prepares the scripts itself
    // Member pointers let one loop check the setting and the edit of each case.
    Bytes RecordingSettings::*setting;
    TextField Controller::*edit;
    Bytes value;
    std::vector<Bytes> replies;
    Bytes shown;
    Bytes storedLine;  // in rlwt.ini; empty for the file name, which is never saved
  } cases[] = {
      {{"KEY=x; quit", "PREPARE"},
       &RecordingSettings::keyName,
       &Controller::keyEdit,
       "x; quit",
       {KeyMessage("x; quit")},
       "Key name " + separator,
       "KeyName=x; quit\r\n"},
      {{"KEY=x\nquit", "PREPARE"},
       &RecordingSettings::keyName,
       &Controller::keyEdit,
       "x\nquit",
       {KeyMessage("x\nquit")},
       "Key name " + separator,
       "KeyName=$'x\\nquit'\r\n"},
      {{"PATH=demos\";quit", "PREPARE"},
       &RecordingSettings::pathName,
       &Controller::demoPathEdit,
       "demos\";quit",
       {PathMessage("demos\";quit")},
       "Path name " + quotationMark,
       "PathName=demos\";quit\r\n"},
      {{"NAME=a\"b\r\nrcon_password x"},
       &RecordingSettings::fileName,
       &Controller::fileNameEdit,
       "a\"b\r\nrcon_password x",
       {FileNameMessage("a\"b\r\nrcon_password x")},
       "File name " + quotationMark,
       ""},
  };
  const Bytes oldRecordScript = RecordScript("duel0000");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.front());
    // Settings and both scripts are reset each round, so every case starts from the same files.
    controller->TestState().settings = {"k", "", "duel", dir.file("id1/")};
    WriteFile(dir.file("id1/") + kRecordScriptName, oldRecordScript);
    WriteFile(dir.file("id1/") + kStopScriptName, kStopScript);
    errors.clear();
    std::vector<Bytes> replies;
    for (const Bytes& text : c.texts) {
      for (const Bytes& reply : Run(text)) replies.push_back(reply);
    }
    EXPECT_EQ(replies, c.replies);
    EXPECT_EQ(errors.messages(), std::vector<Bytes>{c.shown});
    EXPECT_EQ(Script(kRecordScriptName), oldRecordScript);
    EXPECT_EQ(Script(kStopScriptName), kStopScript);
    EXPECT_EQ(controller->Settings().*c.setting, c.value);
    EXPECT_EQ(((*controller).*c.edit).Text(), c.value);
    // A newline is saved in the quoted, escaped form shown in the second case. Other bytes are
    // saved as they are.
    if (!c.storedLine.empty()) {
      EXPECT_NE(ReadFile(SettingsFile()).find(c.storedLine), Bytes::npos);
    }
  }
}

TEST_F(CommandFailureTest, KeyGoesOnAfterItsEditFailsToSave) {
  // A folder in place of rlwt.ini makes every save fail.
  std::filesystem::create_directory(SettingsFile());  // rlwt.ini cannot be written
  EXPECT_EQ(Run("KEY=x"), std::vector<Bytes>{KeyMessage("x")});
  const Bytes unable = "Unable to write to " + SettingsFile() + ".";
  // Once from the edit's change handler, shown at once; once from the command itself.
  EXPECT_EQ(errors.messages(), (std::vector<Bytes>{unable, unable}));
  EXPECT_EQ(controller->Settings().keyName, "x");
}

TEST_F(CommandFailureTest, ARefusedTimer) {
  // Every timer request is refused from here on.
  loop.RefuseTimers(true);
  EXPECT_TRUE(Run("START").empty());
  EXPECT_EQ(errors.messages(), std::vector<Bytes>{"Not enough timers available."});
  // Recording has begun even though its heartbeat could not start, and START sends no reply.
  EXPECT_TRUE(controller->Recording());
  EXPECT_FALSE(controller->HeartbeatRunning());
}

}  // namespace
}  // namespace rlwt::test
