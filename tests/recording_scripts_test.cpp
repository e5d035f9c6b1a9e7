/*
 * Checks the text of the record and stop scripts, the refusal of setting values the game would
 * misread, zero padding of the counter, and how WriteScript names, replaces and fails to write
 * script files. Expected scripts are compared byte for byte, and LinesOf splits a script at CR LF
 * so that single lines can be checked. Write failures are caused for real in child processes, and
 * each outcome is reduced to one string: the error text and code, the state of cm_record.cfg, and
 * any other file left behind. The last tests run the controller fixture's PREPARE command and read
 * back what it wrote.
 */
#include "scripts/recording_scripts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/errors.h"
#include "scripts/recording_scripts.h"
#include "tests/support/controller_fixture.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_dir.h"

namespace rlwt {
namespace {

using test::Exists;
using test::ListDir;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Key name, path name, file name and counter text, in that order; the counter is already padded,
// and the record script joins path, file name and counter with nothing between them.
const ScriptValues kExample{"space", "c:\\games\\quake\\fortress\\", "demo", "0007"};

// Every line ends in CR LF, the last one included. The bind line points the same key at
// cm_stop.cfg, and the stop script points it back at cm_record.cfg, so one key switches between
// the two scripts.
const Bytes kExampleRecordScript =
    "record c:\\games\\quake\\fortress\\demo0007\r\n"
    "bind space \"exec cm_stop.cfg\"\r\n"
    "echo \r\n"
    "echo \r\n"
    "echo \r\n"
    "echo Recording to demo0007.qwd\r\n"
    "packet localhost:21000 INCREMENT\r\n"
    "packet localhost:21000 START\r\n";

// One line shorter than the record script: 7 lines against 8, which is the count checked for empty
// values below.
const Bytes kExampleStopScript =
    "stop\r\n"
    "bind space \"exec cm_record.cfg\"\r\n"
    "echo \r\n"
    "echo \r\n"
    "echo \r\n"
    "echo -- End of recording --\r\n"
    "packet localhost:21000 STOP\r\n";

// A script that held more than the one replacing it.
const Bytes kOldScript =
    "record c:\\games\\quake\\fortress\\a_much_longer_demo_name0006\r\n"
    "bind space \"exec cm_stop.cfg\"\r\n";

// Returns the lines without their CR LF. Bytes after the last CR LF are not returned; they are
// reported as a failure instead, so a script whose final line lacks its terminator fails. For
// example, "a\r\nb" yields {"a"}, and the check fails with start 3 against size 4.
std::vector<Bytes> LinesOf(const Bytes& script) {
  std::vector<Bytes> lines;
  std::size_t start = 0;
  // start moves past the two-byte terminator, so that the next search begins on the following
  // line.
  for (std::size_t end; (end = script.find("\r\n", start)) != Bytes::npos; start = end + 2) {
    lines.push_back(script.substr(start, end - start));
  }
  EXPECT_EQ(start, script.size()) << "the last line lacks its CR LF";
  return lines;
}

TEST(RecordingScripts, ExampleScriptsAreExact) {
  EXPECT_EQ(RecordScriptText(kExample), kExampleRecordScript);
  EXPECT_EQ(StopScriptText(kExample), kExampleStopScript);
}

// Each case builds one script and checks one line by index. Index 0 is the record or stop line,
// index 1 is the bind line, and index 5 is the echo that names the demo file.
TEST(RecordingScripts, ValuesAreJoinedUncut) {
  const struct {
    const char* name;
    Bytes (*script)(const ScriptValues&);
    ScriptValues values;
    std::size_t line;
    Bytes expected;
  } cases[] = {
      {"counter 0, record", RecordScriptText, {"k", "p/", "demo", "0000"}, 0, "record p/demo0000"},
      {"counter 0, echo",
       RecordScriptText,
       {"k", "p/", "demo", "0000"},
       5,
       "echo Recording to demo0000.qwd"},
      {"counter 12345, record",
       RecordScriptText,
       {"k", "p/", "demo", "12345"},
       0,
       "record p/demo12345"},
      {"counter 12345, echo",
       RecordScriptText,
       {"k", "p/", "demo", "12345"},
       5,
       "echo Recording to demo12345.qwd"},
      {"empty key, record",
       RecordScriptText,
       {"", "p/", "demo", "0007"},
       1,
       "bind  \"exec cm_stop.cfg\""},
      {"empty key, stop",
       StopScriptText,
       {"", "p/", "demo", "0007"},
       1,
       "bind  \"exec cm_record.cfg\""},
      {"empty path and file", RecordScriptText, {"k", "", "", "0007"}, 0, "record 0007"},
      {"bytes as they stand",
       RecordScriptText,
       {"k", "\xE9/", "d", "0001"},
       0,
       "record \xE9/d0001"},
      {"blank in the file name, record",
       RecordScriptText,
       {"k", "demos/", "my demo", "0000"},
       0,
       "record \"demos/my demo0000\""},
      {"blank in the path, record",
       RecordScriptText,
       {"k", "my demos/", "duel", "0003"},
       0,
       "record \"my demos/duel0003\""},
      {"blank in the file name, echo",
       RecordScriptText,
       {"k", "demos/", "my demo", "0000"},
       5,
       "echo Recording to my demo0000.qwd"},
  };
  // The counter is never cut to four digits. A blank in the path or file name puts quotation marks
  // around the record argument but not around the echo text, and the bytes are copied as they are.
  for (const auto& c : cases) {
    const auto lines = LinesOf(c.script(c.values));
    ASSERT_GT(lines.size(), c.line) << c.name;
    EXPECT_EQ(lines[c.line], c.expected) << c.name;
  }
  // Empty values still give 8 and 7 lines, so an empty setting never drops a line from either
  // script.
  EXPECT_EQ(LinesOf(RecordScriptText({})).size(), 8u);
  EXPECT_EQ(LinesOf(StopScriptText({})).size(), 7u);
}

// A refusal is the field's label followed by a reason, and an empty refusal means the values are
// accepted. CR and LF count as separators, while a tab, NUL and bytes below 0x20 count as control
// characters. 0x7F, 0xFF and other high bytes pass. A blank is refused only in the key name,
// because blanks in the path or file name get quoted.
TEST(CheckScriptValues, RefusesWhatTheGameWouldReadAsMoreThanOneArgumentOrCommand) {
  const Bytes separator = " holds a character the game reads as a command separator";
  const Bytes quotationMark =
      " holds a quotation mark, which the game reads as the start or end of an argument";
  const Bytes control = " holds a control character, which the game reads as a blank";
  const struct {
    ScriptValues values;
    Bytes refusal;  // empty: accepted
  } cases[] = {
      {{"space", "demos/", "duel", "0000"}, ""},
      {{"", "", "", "0000"}, ""},
      {{"F12", "my demos/", "my demo", "0000"}, ""},
      {{"k", "caf\xE9/", "\x7F\xFF", "0000"}, ""},
      {{"x; quit", "demos/", "duel", "0000"}, "Key name" + separator},
      {{"x\nquit", "demos/", "duel", "0000"}, "Key name" + separator},
      {{"x\rquit", "demos/", "duel", "0000"}, "Key name" + separator},
      {{"x\"", "demos/", "duel", "0000"}, "Key name" + quotationMark},
      {{"x\tquit", "demos/", "duel", "0000"}, "Key name" + control},
      {{"x quit", "demos/", "duel", "0000"},
       "Key name holds a blank, which the game reads as the end of the key name"},
      {{"space", "demos;/", "duel", "0000"}, "Path name" + separator},
      {{"space", "demos/\x1F", "duel", "0000"}, "Path name" + control},
      {{"space", "\"demos/", "duel", "0000"}, "Path name" + quotationMark},
      {{"space", "demos/", "a\"b\r\nrcon_password x", "0000"}, "File name" + quotationMark},
      {{"space", "demos/", "duel\r\n", "0000"}, "File name" + separator},
      {{"space", "demos/", Bytes("du\0el", 5), "0000"}, "File name" + control},
      {{"space", "demos/", "duel\x01", "0000"}, "File name" + control},
      // The first setting that the game would misread is named.
      {{"x;", "demos;", "duel;", "0000"}, "Key name" + separator},
      {{"space", "demos\n", "duel\"", "0000"}, "Path name" + separator},
  };
  // When more than one field would be misread, the refusal names the first one in key, path, file
  // order, as the last two cases show.
  for (const auto& c : cases) {
    const Bytes named = c.values.keyName + "|" + c.values.pathName + "|" + c.values.fileName;
    try {
      // No exception means the case must expect acceptance. A ScriptValueError must carry exactly
      // the expected text.
      CheckScriptValues(c.values);
      EXPECT_EQ(c.refusal, "") << named;
    } catch (const ScriptValueError& refusal) {
      EXPECT_EQ(refusal.what(), c.refusal) << named;
    }
  }
}

// The width is a minimum only. 12345 at width 4 stays five digits, and width 0 gives the bare
// digits.
TEST(ZeroPadded, PutsZerosInFrontUpToTheWidthAndCutsNothing) {
  const struct {
    std::int64_t number;
    int width;
    Bytes expected;
  } cases[] = {
      {0, 4, "0000"},    {7, 4, "0007"},      {123, 4, "0123"},
      {1234, 4, "1234"}, {12345, 4, "12345"}, {2147483647, 4, "2147483647"},
      {5, 0, "5"},       {42, 6, "000042"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeroPadded(c.number, c.width), c.expected) << c.number << " width " << c.width;
  }
}

// WriteScript writes the content into the first argument joined with the script name.
TEST(WriteScript, WritesTheScriptIntoId1Path) {
  TempDir dir;
  WriteScript(dir.path(), kRecordScriptName, kExampleRecordScript);
  WriteScript(dir.path(), kStopScriptName, kExampleStopScript);
  EXPECT_EQ(ReadFile(dir.file("cm_record.cfg")), kExampleRecordScript);
  EXPECT_EQ(ReadFile(dir.file("cm_stop.cfg")), kExampleStopScript);
  // Only the two scripts are present afterwards, so no temporary or extra file is left in the
  // folder.
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"cm_record.cfg", "cm_stop.cfg"}));
}

// The old file is twice the length of kOldScript, which is longer than the new script. An exact
// match afterwards shows that no tail of the old bytes survives.
TEST(WriteScript, ReplacesALongerScriptWholeAndKeepsItsPermissions) {
  TempDir dir;
  WriteFile(dir.file("cm_record.cfg"), kOldScript + kOldScript);
  ASSERT_EQ(::chmod(dir.file("cm_record.cfg").c_str(), 0640), 0);
  WriteScript(dir.path(), kRecordScriptName, kExampleRecordScript);
  EXPECT_EQ(ReadFile(dir.file("cm_record.cfg")), kExampleRecordScript);
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("cm_record.cfg").c_str(), &info), 0);
  // The 0640 mode set beforehand is still there after the rewrite.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"cm_record.cfg"});
}

// The first argument is a raw prefix and no separator is added: "id1" plus "cm_record.cfg" gives
// "id1cm_record.cfg" beside the folder, not inside it.
TEST(WriteScript, AppendsTheNameToId1PathWithNothingBetween) {
  TempDir dir;
  WriteScript(dir.file("id1"), kRecordScriptName, kExampleRecordScript);
  EXPECT_EQ(ReadFile(dir.file("id1cm_record.cfg")), kExampleRecordScript);
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"id1cm_record.cfg"});
}

// An empty prefix leaves a bare relative name, so the file lands in whatever the current directory
// is.
TEST(WriteScript, EmptyId1PathWritesIntoTheCurrentDirectory) {
  TempDir dir;
  // In a child, so the test process keeps its own current directory.
  const std::string listing = test::RunInChild([&] {
    if (::chdir(dir.path().c_str()) != 0) throw std::runtime_error("chdir failed");
    WriteScript("", kStopScriptName, kExampleStopScript);
    std::string names;
    for (const auto& name : ListDir(".")) names += name + " ";
    return names;
  });
  EXPECT_EQ(listing, "cm_stop.cfg ");
  EXPECT_EQ(ReadFile(dir.file("cm_stop.cfg")), kExampleStopScript);
}

// A full name of 259 bytes is written, while 260 bytes fails with ENAMETOOLONG, and the message
// carries the error number.
TEST(WriteScript, FullNamesUpTo259BytesAreWrittenLongerOnesFail) {
  TempDir dir;
  const auto id1PathFor = [&](std::size_t fullLength) {
    // Pads the folder path with 'a' so that it plus the 13-byte name "cm_record.cfg" comes to
    // fullLength. For example, with a 20-byte folder and fullLength 259, 226 letters are added.
    return dir.path() + std::string(fullLength - dir.path().size() - 13, 'a');
  };
  WriteScript(id1PathFor(259), kRecordScriptName, kExampleRecordScript);
  EXPECT_EQ(ReadFile(id1PathFor(259) + "cm_record.cfg"), kExampleRecordScript);
  try {
    WriteScript(id1PathFor(260), kRecordScriptName, kExampleRecordScript);
    ADD_FAILURE() << "a 260-byte name was written";
  } catch (const ScriptWriteError& failure) {
    EXPECT_STREQ(failure.what(), "I/O error 36");
    EXPECT_EQ(failure.Code(), ENAMETOOLONG);
  }
  // Only the 259-byte file exists, so the failed attempt leaves nothing behind.
  EXPECT_EQ(ListDir(dir.path()).size(), 1u);
}

// Failures on real files. Each runs in a child that arranges the fault, writes the record
// script and describes what it then finds: the failure, the script, any other file.

void PlaceOldScript(const std::string& folder) { WriteFile(folder + "cm_record.cfg", kOldScript); }

// Throws when the mode cannot be set, so a fault that could not be arranged is reported through
// the catch in the fault loop instead of passing silently.
void ChangeMode(const std::string& name, mode_t mode) {
  if (::chmod(name.c_str(), mode) != 0) throw std::runtime_error("chmod " + name);
}

// Writes 4096-byte blocks of zeros until a write stops succeeding. Only ENOSPC counts as a full
// disk; any other error throws so that the fault setup is reported.
void FillDisk(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + fileName);
  const std::array<char, 4096> block{};
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const int error = errno;
  ::close(fd);
  if (error != ENOSPC) {
    throw std::runtime_error("filling the disk: " + std::string(std::strerror(error)));
  }
}

// Every descriptor number from the lowest free one up is refused from now on.
void UseUpDescriptors() {
  // A sanitizer build checks an object's type through a pipe the first time it meets that
  // type; let it meet the failure's type now, while descriptors are left.
  try {
    throw std::system_error(EMFILE, std::generic_category());
  } catch (const std::system_error& failure) {
    if (failure.code().value() != EMFILE) throw std::runtime_error("unreachable");
  }
  // Opening and closing /dev/null finds the lowest free descriptor number.
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (lowestFree < 0) throw std::runtime_error("cannot open /dev/null");
  ::close(lowestFree);
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  // The soft limit becomes that number. If descriptors 0 to 4 are open, the limit is 5, so any
  // later open fails with EMFILE.
  limit.rlim_cur = static_cast<rlim_t>(lowestFree);
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("setrlimit");
}

// Raises the soft limit to the hard limit. This runs after every fault, and it does nothing when
// no limit was lowered.
void RestoreDescriptors() {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// "damaged" covers any content that is neither the old script nor the new one, such as a partly
// written or truncated file.
std::string ScriptState(const std::string& fileName) {
  if (!Exists(fileName)) return "none";
  const Bytes content = ReadFile(fileName);
  if (content == kOldScript) return "old";
  if (content == kExampleRecordScript) return "new";
  return "damaged";
}

// withoutPrivileges selects RunWithoutPrivileges for the permission faults, because a privileged
// process is not stopped by mode bits.
struct Fault {
  const char* name;
  bool withoutPrivileges;
  const char* folder;  // ID1Path inside the temporary folder
  void (*arrange)(const std::string& folder);
  const char* outcome;
};

// Each expected outcome has the form message (code), then the script state, then the other files.
// Wherever an old script was placed, it is still "old" after the failure.
const Fault kFaults[] = {
    {"missing directory", false, "missing/", [](const std::string&) {},
     "Invalid filename (2); script: none; other files:"},
    {"read-only script", true, "",
     [](const std::string& folder) {
       PlaceOldScript(folder);
       ChangeMode(folder + "cm_record.cfg", 0444);
     },
     "File access denied (13); script: old; other files:"},
    {"read-only folder without a script", true, "",
     [](const std::string& folder) { ChangeMode(folder, 0555); },
     "File access denied (13); script: none; other files:"},
    {"full disk", false, "",
     [](const std::string& folder) {
       // The old script is placed on the small disk before the filler, so it exists when no space
       // is left for new content.
       test::MountSmallDisk(folder, 64 * 1024);
       PlaceOldScript(folder);
       FillDisk(folder + "filler");
     },
     "I/O error 28 (28); script: old; other files: filler"},
    {"too many open files", false, "",
     [](const std::string& folder) {
       PlaceOldScript(folder);
       UseUpDescriptors();
     },
     "Too many open files (24); script: old; other files:"},
};

// Each fault gets its own TempDir. writeAndLook runs in a child, so chmod, mount and rlimit
// changes never reach the test process.
TEST(WriteScript, FailuresNameTheirCauseAndLeaveTheOldScript) {
  for (const auto& fault : kFaults) {
    TempDir dir;
    const std::string folder = dir.path() + fault.folder;
    const auto writeAndLook = [&] {
      fault.arrange(folder);
      std::string outcome = "written";
      try {
        WriteScript(folder, kRecordScriptName, kExampleRecordScript);
      } catch (const ScriptWriteError& failure) {
        outcome = failure.what() + std::string(" (") + std::to_string(failure.Code()) + ")";
      }
      // Descriptors must be available again before ScriptState and ListDir can open anything.
      RestoreDescriptors();  // to look at the folder after the descriptor fault
      outcome += "; script: " + ScriptState(folder + "cm_record.cfg") + "; other files:";
      for (const auto& name : ListDir(dir.path())) {
        if (name != "cm_record.cfg") outcome += " " + name;
      }
      return outcome;
    };
    try {
      const std::string outcome = fault.withoutPrivileges ? test::RunWithoutPrivileges(writeAndLook)
                                                          : test::RunInChild(writeAndLook);
      EXPECT_EQ(outcome, fault.outcome) << fault.name;
    } catch (const std::exception& failure) {
      ADD_FAILURE() << fault.name << ": " << failure.what();
    }
  }
}

// The controller writes from its values of the moment.
class ControllerScripts : public test::ControllerFixture {
 protected:
  // ExecuteCommand runs inside Dispatch, so the test goes through the controller's own dispatch.
  void Prepare() {
    controller->Dispatch([this] { controller->ExecuteCommand("PREPARE"); });
  }
};

// The first three settings match kExample, and id1 is the folder the scripts go into. Counter 7
// gives the example scripts exactly, which shows it is padded to "0007".
TEST_F(ControllerScripts, WriteFromTheControllersCurrentValues) {
  MakeController();
  const std::string id1 = dir.file("id1/");
  ASSERT_EQ(::mkdir(id1.c_str(), 0755), 0);
  controller->TestState().settings = {"space", "c:\\games\\quake\\fortress\\", "demo", id1};
  controller->TestState().demoCounter = 7;
  Prepare();
  EXPECT_EQ(ReadFile(id1 + "cm_record.cfg"), kExampleRecordScript);
  EXPECT_EQ(ReadFile(id1 + "cm_stop.cfg"), kExampleStopScript);

  // A changed key and counter 8 both appear after the second PREPARE, so the scripts are rebuilt
  // from the current values and not kept from the first run.
  controller->TestState().settings.keyName = "k";
  controller->TestState().demoCounter = 8;
  Prepare();
  EXPECT_EQ(LinesOf(ReadFile(id1 + "cm_record.cfg"))[1], "bind k \"exec cm_stop.cfg\"");
  EXPECT_EQ(LinesOf(ReadFile(id1 + "cm_record.cfg"))[0],
            "record c:\\games\\quake\\fortress\\demo0008");
  EXPECT_EQ(LinesOf(ReadFile(id1 + "cm_stop.cfg"))[1], "bind k \"exec cm_record.cfg\"");
}

// Writing to a missing folder shows "Invalid filename." through the errors fixture, and the folder
// is not created.
TEST_F(ControllerScripts, AFailedWriteShowsItsMessage) {
  MakeController();
  controller->TestState().settings.id1Path = dir.file("missing/");
  Prepare();
  EXPECT_EQ(errors.messages(), std::vector<Bytes>{"Invalid filename."});
  EXPECT_FALSE(Exists(dir.file("missing")));
}

}  // namespace
}  // namespace rlwt
