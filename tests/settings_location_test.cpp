// Where the settings file lies, worked out on real folders by a process that obeys the
// permission bits: beside the program while its folder takes a new file, else in the
// user's config folder, which is made when missing.
#include "platform/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/privileges.h"
#include "tests/support/temp_dir.h"

namespace rlwt {
namespace {

using test::TempDir;

// What lies in the program's folder before the settings file is looked for.
enum class Beside { kNothing, kWritableFile, kReadOnlyFile };

struct LocationCase {
  std::string name;
  bool programFolderWritable;
  Beside beside;
  bool inUserConfigFolder;
  std::optional<std::string> xdgConfigHome;  // under the test's folder unless it is relative
  // When false, the home folder is made 0555, so ".config" cannot be created under it.
  bool homeWritable;
  // Relative to the test's folder.
  std::string expectedFile;
  std::string expectedFolderMode;  // of the file's folder afterwards, octal; "none" if missing
};

void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.name; }

// The permission bits of a folder in octal, such as "755" for 0755; "none" when stat fails because
// the folder does not exist.
std::string ModeText(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return "none";
  char text[8];
  // Masking with 07777 drops the file-type bits from st_mode; at most four octal digits fit the
  // eight characters.
  std::snprintf(text, sizeof text, "%o", info.st_mode & 07777);
  return text;
}

class SettingsLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocation, IsBesideTheProgramOrInTheConfigFolder) {
  const LocationCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("program").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.file("home").c_str(), c.homeWritable ? 0755 : 0555), 0);
  test::WriteFile(dir.file("program/reelwright"), "");
  // The file is written and its mode set before the folder is made read-only, which would refuse
  // the new file.
  if (c.beside != Beside::kNothing) {
    test::WriteFile(dir.file("program/rlwt.ini"), "[Settings]\r\nKeyName=x\r\n");
    ::chmod(dir.file("program/rlwt.ini").c_str(), c.beside == Beside::kWritableFile ? 0644 : 0444);
  }
  // Made read-only last, after everything inside it is in place.
  if (!c.programFolderWritable) ::chmod(dir.file("program").c_str(), 0555);

  // The child's answer: the file's name, and whether the program's folder holds anything new.
  const std::string answer = test::RunWithoutPrivileges([&] {
    ::setenv("HOME", dir.file("home").c_str(), 1);
    // A value starting with "/" is placed under the test's folder: "/xdg" becomes dir.path() +
    // "xdg". Any other value is passed as it is, so a relative one reaches the code under test.
    if (!c.xdgConfigHome) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else if (c.xdgConfigHome->starts_with("/")) {
      ::setenv("XDG_CONFIG_HOME", (dir.path() + c.xdgConfigHome->substr(1)).c_str(), 1);
    } else {
      ::setenv("XDG_CONFIG_HOME", c.xdgConfigHome->c_str(), 1);
    }
    // Runs in the unprivileged process, so the folders' permission bits decide where the file
    // goes.
    return SettingsFileName(dir.file("program/reelwright"), c.inUserConfigFolder);
  });
  // The expected names carry no leading slash, so dir.path() ends with one.
  ASSERT_TRUE(answer.starts_with(dir.path())) << answer;
  EXPECT_EQ(answer.substr(dir.path().size()), c.expectedFile);
  // Everything before the last slash: for "xdg/reelwright/rlwt.ini" under the test's folder, the
  // "xdg/reelwright" folder.
  const std::string folder = answer.substr(0, answer.rfind('/'));
  EXPECT_EQ(ModeText(folder), c.expectedFolderMode);
  // The trial file is gone again; a settings file beside the program is left as it was.
  const std::vector<std::string> expectedBeside =
      c.beside == Beside::kNothing ? std::vector<std::string>{"reelwright"}
                                   : std::vector<std::string>{"reelwright", "rlwt.ini"};
  // Only the program and any settings file that was already there may remain in its folder.
  EXPECT_EQ(test::ListDir(dir.file("program")), expectedBeside);
  if (c.beside != Beside::kNothing) {
    EXPECT_EQ(test::ReadFile(dir.file("program/rlwt.ini")), "[Settings]\r\nKeyName=x\r\n");
  }
}

// A writable folder gives the file beside the program, keeping mode 755. Asking for the config
// folder wins even there. A read-only folder uses an existing writable file and stays 555, but a
// read-only file moves the settings to the config folder, made with mode 700. A trailing slash
// adds no empty folder name. Without XDG_CONFIG_HOME, or with a relative one, home/.config is
// used. When that folder cannot be made, the name is still returned and no folder exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLocation,
    ::testing::Values(LocationCase{"WritableFolder", true, Beside::kNothing, false, "/xdg", true,
                                   "program/rlwt.ini", "755"},
                      LocationCase{"WritableFolderButAskedForTheConfigFolder", true,
                                   Beside::kWritableFile, true, "/xdg", true,
                                   "xdg/reelwright/rlwt.ini", "700"},
                      LocationCase{"ReadOnlyFolder", false, Beside::kNothing, false, "/xdg", true,
                                   "xdg/reelwright/rlwt.ini", "700"},
                      LocationCase{"ReadOnlyFolderWithAWritableFile", false, Beside::kWritableFile,
                                   false, "/xdg", true, "program/rlwt.ini", "555"},
                      LocationCase{"ReadOnlyFolderWithAReadOnlyFile", false, Beside::kReadOnlyFile,
                                   false, "/xdg", true, "xdg/reelwright/rlwt.ini", "700"},
                      LocationCase{"ConfigHomeWithTrailingSlash", false, Beside::kNothing, false,
                                   "/xdg/", true, "xdg/reelwright/rlwt.ini", "700"},
                      LocationCase{"NoConfigHomeMeansHomeConfig", false, Beside::kNothing, false,
                                   std::nullopt, true, "home/.config/reelwright/rlwt.ini", "700"},
                      LocationCase{"RelativeConfigHomeIsIgnored", false, Beside::kNothing, false,
                                   "xdg", true, "home/.config/reelwright/rlwt.ini", "700"},
                      LocationCase{"ConfigFolderThatCannotBeMade", false, Beside::kNothing, false,
                                   std::nullopt, false, "home/.config/reelwright/rlwt.ini",
                                   "none"}),
    [](const auto& testCase) { return testCase.param.name; });

// Runs in the test process itself, so the environment variable is reset right after the call.
TEST(SettingsLocation, AnExistingConfigFolderKeepsWhatItHolds) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("reelwright").c_str(), 0750), 0);
  test::WriteFile(dir.file("reelwright/rlwt.ini"), "kept");
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  // An empty program name is passed; asked for the config folder, the answer comes from
  // XDG_CONFIG_HOME alone.
  EXPECT_EQ(SettingsFileName("", true), dir.file("reelwright/rlwt.ini"));
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(test::ListDir(dir.file("reelwright")), std::vector<std::string>{"rlwt.ini"});
  EXPECT_EQ(test::ReadFile(dir.file("reelwright/rlwt.ini")), "kept");
  // The existing folder keeps its mode 0750 rather than the 700 of a newly made one.
  EXPECT_EQ(ModeText(dir.file("reelwright")), "750");
}

}  // namespace
}  // namespace rlwt
