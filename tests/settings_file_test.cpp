/*
 * Checks how the controller reads its settings file at start-up, fills in defaults, writes the
 * file back and reports write failures. Each test prepares the file, a folder of the same name or
 * its permission bits before StartUp. It then compares the loaded values, the ready message on the
 * console, the file's bytes afterwards and the error box's texts. Cases that rely on permission
 * bits run their writes in an unprivileged process, since a privileged one ignores them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "control/messages.h"
#include "platform/errors.h"
#include "tests/support/controller_fixture.h"
#include "tests/support/privileges.h"

namespace rlwt {
namespace {

using test::Exists;
using test::ReadFile;
using test::WriteFile;

constexpr char kDefaultPath[] = "c:\\games\\quake\\fortress\\";
constexpr char kDefaultId1Path[] = "c:\\games\\quake\\id1\\";

class Settings : public test::ControllerFixture {
 protected:
  // The error box shows this text with a period added, while SettingsWriteError::what() gives it
  // without one; both forms are checked below.
  std::string UnableToWrite() const { return "Unable to write to " + SettingsFile(); }
  // The error box's texts, one a line.
  std::string ShownErrors() const {
    std::string shown;
    // Each message ends in "\n", so no errors give "" and two give "a\nb\n", which lets a test
    // compare counts and texts in one string.
    for (const Bytes& message : errors.messages()) shown += message + "\n";
    return shown;
  }
};

TEST_F(Settings, StartWithoutFileLeavesSettingsEmptyAndMakesNoFile) {
  StartUp();
  EXPECT_EQ(controller->SettingsFileName(), dir.file("rlwt.ini"));
  EXPECT_EQ(controller->Settings().keyName + controller->Settings().pathName +
                controller->Settings().id1Path,
            "");
  // The only console text at start is the ready message, built here from an empty key name and
  // path.
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{ReadyMessage("", "")});
  controller->fileNameEdit.SetText("demo");
  // Editing the file name saves nothing; only the key edit below creates the file.
  EXPECT_FALSE(Exists(SettingsFile()));

  controller->keyEdit.SetText("mouse1");
  // The written file has the section header first, CRLF line ends, and empty values for the two
  // keys nothing loaded.
  EXPECT_EQ(ReadFile(SettingsFile()), "[Settings]\r\nKeyName=mouse1\r\nPathName=\r\nID1Path=\r\n");
  EXPECT_EQ(ShownErrors(), "");
}

struct StartCase {
  std::string name;
  std::string fileBefore;
  std::string keyName, pathName, id1Path;
  // The file's exact bytes after the first show, when keys missing from it have been written back.
  std::string fileAfterShow;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class SettingsAtStart : public Settings, public ::testing::WithParamInterface<StartCase> {};

// The file exists before StartUp, so LoadSettings reads it and the first Show writes back whatever
// keys it lacked.
TEST_P(SettingsAtStart, ReadsWithDefaultsAndWritesBackAtTheShow) {
  const StartCase& c = GetParam();
  WriteFile(SettingsFile(), c.fileBefore);
  StartUp();
  EXPECT_EQ(controller->Settings().keyName, c.keyName);
  EXPECT_EQ(controller->Settings().pathName, c.pathName);
  EXPECT_EQ(controller->Settings().id1Path, c.id1Path);
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{ReadyMessage(c.keyName, c.pathName)});
  EXPECT_EQ(ReadFile(SettingsFile()), c.fileAfterShow);
  EXPECT_EQ(ShownErrors(), "");
}

// The three keys with their defaults, as written when none of them was in the file.
const std::string kDefaultLines =
    "KeyName=space\r\nPathName=c:\\games\\quake\\fortress\\\r\n"
    "ID1Path=c:\\games\\quake\\id1\\\r\n";

// An empty file gains the header and all defaults. Another section and its KeyName=x are kept and
// not read, with [Settings] appended. An empty value counts as present, so the file stays
// unchanged. Section and key names match in any letter case: "[settings]" and "keyname=mouse1" are
// read, LF line ends are kept, and only the missing ID1Path is appended with LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsAtStart,
    ::testing::Values(
        StartCase{"EmptyFile", "", "space", kDefaultPath, kDefaultId1Path,
                  "[Settings]\r\n" + kDefaultLines},
        StartCase{"NoSettingsSection", "[Other]\r\nKeyName=x\r\n", "space", kDefaultPath,
                  kDefaultId1Path, "[Other]\r\nKeyName=x\r\n[Settings]\r\n" + kDefaultLines},
        StartCase{"KeyNameWithNothingAfterEquals",
                  "[Settings]\r\nKeyName=\r\nPathName=demos/\r\nID1Path=/quake/id1/\r\n", "",
                  "demos/", "/quake/id1/",
                  "[Settings]\r\nKeyName=\r\nPathName=demos/\r\nID1Path=/quake/id1/\r\n"},
        StartCase{"OtherLetterCase", "[settings]\nkeyname=mouse1\nPATHNAME=d/\n", "mouse1", "d/",
                  kDefaultId1Path,
                  "[settings]\nkeyname=mouse1\nPATHNAME=d/\nID1Path=c:\\games\\quake\\id1\\\n"}),
    [](const auto& testCase) { return testCase.param.name; });

// A folder at the file's path reads as no file and raises no error at start, but the first key
// edit cannot write and shows one error.
TEST_F(Settings, FolderNamedLikeTheFileCountsAsNoFileAndCannotBeWritten) {
  ASSERT_EQ(::mkdir(SettingsFile().c_str(), 0755), 0);
  StartUp();
  EXPECT_EQ(controller->Settings().keyName + controller->Settings().pathName +
                controller->Settings().id1Path,
            "");
  EXPECT_EQ(ShownErrors(), "");
  controller->keyEdit.SetText("mouse1");
  // The new value is kept in memory although saving it failed.
  EXPECT_EQ(controller->Settings().keyName, "mouse1");
  EXPECT_EQ(ShownErrors(), UnableToWrite() + ".\n");
}

TEST_F(Settings, ReadOnlyFileFailsEveryWriteAndSettingsKeepNewValues) {
  const std::string before = "[Settings]\r\nKeyName=k\r\n";
  WriteFile(SettingsFile(), before);
  // Permission bits bind only an unprivileged process, hence RunWithoutPrivileges below.
  ASSERT_EQ(::chmod(SettingsFile().c_str(), 0444), 0);
  const std::string seen = test::RunWithoutPrivileges([this] {
    StartUp();  // each of the three edits filled at the show tries to save
    controller->keyEdit.SetText("mouse2");
    return ShownErrors() + "KeyName=" + controller->Settings().keyName;
  });
  const std::string shown = UnableToWrite() + ".\n";
  // Four errors: three from the saves at the show, one from the key edit. The file itself keeps
  // its old bytes.
  EXPECT_EQ(seen, shown + shown + shown + shown + "KeyName=mouse2");
  EXPECT_EQ(ReadFile(SettingsFile()), before);
}

TEST_F(Settings, NoFileInReadOnlyFolderRaisesUnableToWrite) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const std::string seen = test::RunWithoutPrivileges([this] {
    try {
      // Saved directly, a failure arrives as SettingsWriteError instead of in the error box.
      rlwt::SettingsFile(SettingsFile()).Save({"", "demos/", "", ""});
      return std::string("saved");
    } catch (const SettingsWriteError& failure) {
      return std::string(failure.what());
    }
  });
  EXPECT_EQ(seen, UnableToWrite());
  // The failed save leaves no file behind.
  EXPECT_FALSE(Exists(SettingsFile()));
}

}  // namespace
}  // namespace rlwt
