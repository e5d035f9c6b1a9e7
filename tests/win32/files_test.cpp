// Files on Windows: folder parts of names, the script errors by Windows error code, the
// atomic replace, and where the settings file lies.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/file_errors.h"
#include "platform/file_system.h"
#include "platform/settings_location.h"
#include "scripts/recording_scripts.h"
#include "tests/support/controller_fixture.h"
#include "tests/support/temp_dir.h"

namespace rlwt {
namespace {

TEST(FileErrorMessage, NamesTheFourConditionsAndNumbersTheRest) {
  const std::pair<int, const char*> cases[] = {
      {2, "File not found"},          {3, "Invalid filename"},          {4, "Too many open files"},
      {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {112, "I/O error 112"},           {32, "I/O error 32"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(FileErrorMessage(code), message);
}

TEST(DirectoryOf, EndsAtTheLastBackslashSlashOrColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"c:\\games\\id1\\rlwt.ini", "c:\\games\\id1\\"},
      {"c:/games/id1/rlwt.ini", "c:/games/id1/"},
      {"c:\\games/id1\\", "c:\\games/id1\\"},
      {"c:rlwt.ini", "c:"},
      {"rlwt.ini", ""},
  };
  for (const auto& [name, folder] : cases) EXPECT_EQ(DirectoryOf(name), folder) << name;
}

void MakeReadOnly(const std::string& fileName) {
  ASSERT_TRUE(::SetFileAttributesA(fileName.c_str(), FILE_ATTRIBUTE_READONLY));
}

// What WriteScript raised: its message and code, or "written".
std::string WriteScriptOutcome(const Bytes& id1Path) {
  try {
    WriteScript(id1Path, kRecordScriptName, "new\r\n");
    return "written";
  } catch (const ScriptWriteError& failure) {
    return failure.what() + std::string(" (") + std::to_string(failure.Code()) + ")";
  }
}

TEST(WriteScript, ReportsWindowsErrorCodesAndLeavesTheOldScript) {
  test::TempDir dir;
  EXPECT_EQ(WriteScriptOutcome(dir.file("missing\\")), "Invalid filename (3)");
  EXPECT_FALSE(test::Exists(dir.file("missing")));

  const std::string script = dir.file(kRecordScriptName);
  test::WriteFile(script, "old\r\n");
  MakeReadOnly(script);
  EXPECT_EQ(WriteScriptOutcome(dir.path()), "File access denied (5)");
  EXPECT_EQ(test::ReadFile(script), "old\r\n");

  std::filesystem::create_directory(dir.file("folder\\"));
  std::filesystem::create_directory(dir.file("folder\\") + kRecordScriptName);
  EXPECT_EQ(WriteScriptOutcome(dir.file("folder\\")), "File access denied (5)");

  // Refused rather than written under a shortened name.
  EXPECT_EQ(WriteScriptOutcome(dir.path() + std::string(260, 'x') + "\\"), "I/O error 206 (206)");
  EXPECT_EQ(test::ListDir(dir.path()), (std::vector<std::string>{kRecordScriptName, "folder"}));
}

TEST(WriteScript, ReplacesALongerScriptWholeAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  test::WriteFile(dir.file(kRecordScriptName), std::string(1000, 'x'));
  EXPECT_EQ(WriteScriptOutcome(dir.path()), "written");
  EXPECT_EQ(test::ReadFile(dir.file(kRecordScriptName)), "new\r\n");
  EXPECT_EQ(test::ListDir(dir.path()), std::vector<std::string>{kRecordScriptName});
}

// Makes a folder the current one for the scope's time.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// A relative id1 folder, the empty one among them, is taken from the current folder.
TEST(WriteScript, TakesARelativeFolderFromTheCurrentOne) {
  const std::string id1Paths[] = {"", "id1\\"};
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("id1"));
  for (const std::string& id1Path : id1Paths) {
    test::WriteFile(dir.file(id1Path + kRecordScriptName), "old\r\n");
  }
  const InFolder inDir(dir.path());
  for (const std::string& id1Path : id1Paths) {
    EXPECT_EQ(WriteScriptOutcome(id1Path), "written") << id1Path;
    EXPECT_EQ(test::ReadFile(dir.file(id1Path + kRecordScriptName)), "new\r\n") << id1Path;
    // A script not there yet is created.
    WriteScript(id1Path, kStopScriptName, "stop\r\n");
    EXPECT_EQ(test::ReadFile(dir.file(id1Path + kStopScriptName)), "stop\r\n") << id1Path;
  }
  EXPECT_EQ(test::ListDir(dir.path()),
            (std::vector<std::string>{kRecordScriptName, kStopScriptName, "id1"}));
}

// What ReplaceFileContents raised: the Windows error code, or "written".
std::string ReplaceOutcome(const std::string& fileName) {
  try {
    ReplaceFileContents(fileName, "new");
    return "written";
  } catch (const std::system_error& failure) {
    return std::to_string(failure.code().value());
  }
}

TEST(ReplaceFileContents, RefusesADeviceNameWithAccessDenied) {
  test::TempDir dir;
  for (const std::string& name : {dir.file("nul"), std::string("NUL"), std::string("com1"),
                                  std::string("\\\\.\\pipe\\rlwt-test")}) {
    EXPECT_EQ(ReplaceOutcome(name), "5") << name;
  }
  EXPECT_EQ(test::ListDir(dir.path()), std::vector<std::string>{});
}

class SettingsBesideTheExecutable : public test::ControllerFixture {};

TEST_F(SettingsBesideTheExecutable, LiesBesideTheExecutableAndAReadOnlyOneCannotBeWritten) {
  test::WriteFile(SettingsFile(), "[Settings]\r\nKeyName=k\r\n");
  MakeReadOnly(SettingsFile());
  StartUp();
  EXPECT_EQ(controller->SettingsFileName(), dir.path() + "rlwt.ini");
  EXPECT_EQ(controller->Settings().keyName, "k");
  // Each of the three edits filled at the first show tries to save.
  const Bytes unable = "Unable to write to " + dir.path() + "rlwt.ini.";
  EXPECT_EQ(errors.messages(), (std::vector<Bytes>{unable, unable, unable}));
  EXPECT_EQ(errors.shown()[0].title, "reelwright");
  EXPECT_EQ(test::ReadFile(SettingsFile()), "[Settings]\r\nKeyName=k\r\n");
}

// A UTF-8 byte-order mark before "[Settings]": the settings are read, and the file is
// written back with the mark.
TEST_F(SettingsBesideTheExecutable, ReadsPastAByteOrderMarkAndKeepsIt) {
  test::WriteFile(SettingsFile(), "\xEF\xBB\xBF[Settings]\r\nKeyName=k\r\n");
  StartUp();
  EXPECT_EQ(controller->Settings().keyName, "k");
  EXPECT_EQ(errors.messages(), std::vector<Bytes>{});
  EXPECT_EQ(test::ReadFile(SettingsFile()),
            "\xEF\xBB\xBF[Settings]\r\nKeyName=k\r\nPathName=c:\\games\\quake\\fortress\\\r\n"
            "ID1Path=c:\\games\\quake\\id1\\\r\n");
}

// Beside the program while its folder takes a new file; otherwise, and when asked, in
// %APPDATA%\Reelwright, made when missing.
TEST(SettingsFileName, IsBesideTheProgramOrInTheApplicationDataFolder) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("program"));
  std::filesystem::create_directory(dir.file("roaming"));
  char saved[MAX_PATH + 1] = {};
  const DWORD savedLength = ::GetEnvironmentVariableA("APPDATA", saved, sizeof saved);
  ASSERT_TRUE(::SetEnvironmentVariableA("APPDATA", dir.file("roaming").c_str()));

  EXPECT_EQ(SettingsFileName(dir.file("program\\reelwright.exe"), false),
            dir.file("program\\rlwt.ini"));
  EXPECT_TRUE(test::ListDir(dir.file("program")).empty());  // the trial file is gone
  EXPECT_EQ(SettingsFileName(dir.file("program\\reelwright.exe"), true),
            dir.file("roaming\\Reelwright\\rlwt.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("roaming\\Reelwright")));
  // A folder that is not there takes no file.
  EXPECT_EQ(SettingsFileName(dir.file("gone\\reelwright.exe"), false),
            dir.file("roaming\\Reelwright\\rlwt.ini"));
  EXPECT_EQ(test::ListDir(dir.path()), (std::vector<std::string>{"program", "roaming"}));

  ::SetEnvironmentVariableA("APPDATA", savedLength ? saved : nullptr);
}

}  // namespace
}  // namespace rlwt
