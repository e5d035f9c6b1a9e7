#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/privileges.h"
#include "tests/support/temp_dir.h"

namespace rlwt {
namespace {

using test::ListDir;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

mode_t ModeOf(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) ADD_FAILURE() << "no " << fileName;
  return info.st_mode & 07777;
}

// What a replace ended with: "done", or the error it threw.
std::string Attempt(const std::string& fileName, const std::string& content) {
  try {
    ReplaceFileContents(fileName, content);
    return "done";
  } catch (const std::system_error& failure) {
    return failure.code().message();
  }
}

TEST(ReplaceFileContents, NewFileTakesModeFromUmask) {
  TempDir dir;
  const mode_t previous = ::umask(027);
  ReplaceFileContents(dir.file("new"), "content");
  ::umask(previous);
  EXPECT_EQ(ModeOf(dir.file("new")), 0640u);
  EXPECT_EQ(ReadFile(dir.file("new")), "content");
}

TEST(ReplaceFileContents, ExistingFileKeepsItsPermissions) {
  TempDir dir;
  WriteFile(dir.file("file"), "old content that is longer");
  ASSERT_EQ(::chmod(dir.file("file").c_str(), 0640), 0);
  ReplaceFileContents(dir.file("file"), "new");
  EXPECT_EQ(ModeOf(dir.file("file")), 0640u);
  EXPECT_EQ(ReadFile(dir.file("file")), "new");
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"file"});
}

TEST(ReplaceFileContents, LinkedFileIsReplacedAndTheLinkStays) {
  TempDir dir;
  WriteFile(dir.file("target"), "old");
  ASSERT_EQ(::symlink("target", dir.file("link").c_str()), 0);
  ReplaceFileContents(dir.file("link"), "new");
  struct stat link {};
  ASSERT_EQ(::lstat(dir.file("link").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(ReadFile(dir.file("target")), "new");
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"link", "target"}));
}

struct LockedCase {
  const char* name;
  bool fileExists;
  mode_t fileMode;
  mode_t folderMode;
  const char* outcome;  // "done" or the error's message
  const char* contentAfter;
};

void PrintTo(const LockedCase& c, std::ostream* out) { *out << c.name; }

class ReplaceLocked : public ::testing::TestWithParam<LockedCase> {};

TEST_P(ReplaceLocked, RefusesOrWritesAsThePermissionsSay) {
  const LockedCase& c = GetParam();
  TempDir dir;
  const std::string folder = dir.file("folder");
  const std::string file = folder + "/file";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  if (c.fileExists) {
    WriteFile(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

  EXPECT_EQ(test::RunWithoutPrivileges([&] { return Attempt(file, "new"); }), c.outcome);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(ListDir(folder),
            c.fileExists ? std::vector<std::string>{"file"} : std::vector<std::string>{});
  if (c.fileExists) {
    EXPECT_EQ(ReadFile(file), c.contentAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceLocked,
    ::testing::Values(LockedCase{"ReadOnlyFile", true, 0444, 0755, "Permission denied", "old"},
                      LockedCase{"ReadOnlyFolderWritableFile", true, 0644, 0555, "done", "new"},
                      LockedCase{"ReadOnlyFolderNoFile", false, 0, 0555, "Permission denied", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReplaceFileContents, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const std::string disk = dir.file("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  const std::string file = disk + "/file";
  const std::string seen = test::RunInChild([&] {
    test::MountSmallDisk(disk, 64 * 1024);
    WriteFile(file, "old");
    const std::string outcome = Attempt(file, std::string(256 * 1024, 'x'));
    std::string names;
    for (const std::string& name : ListDir(disk)) names += name + " ";
    return outcome + " | " + names + "| " + ReadFile(file);
  });
  EXPECT_EQ(seen, "No space left on device | file | old");
}

}  // namespace
}  // namespace rlwt
