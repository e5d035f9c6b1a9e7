/*
 * These tests check ReplaceFileContents by its effects on a real file system inside a TempDir:
 * modes, links, read-only folders, a full disk, special files, owners and the sweep of stale
 * temporary files. Attempt turns each call into one string, either "done" or the system error's
 * message, so an outcome can sit in a case table beside other expected values. Each parameterised
 * suite pairs a case struct with a PrintTo and a name generator that both use only the case's
 * name. Cases with folder mode 0555 allow no temporary file, so they drive the path that rewrites
 * the file in place.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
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

// The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
// stat follows links. If stat fails, a failure is recorded and the zero-filled mode 0 is returned.
mode_t ModeOf(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) ADD_FAILURE() << "no " << fileName;
  return info.st_mode & 07777;
}

// What a replace ended with: "done", or the error it threw.
std::string Attempt(const std::string& fileName, const std::string& content) {
  // Only std::system_error is caught, so any other exception still fails the test. The message is
  // the error code's text, for example "Permission denied" or "No space left on device".
  try {
    ReplaceFileContents(fileName, content);
    return "done";
  } catch (const std::system_error& failure) {
    return failure.code().message();
  }
}

TEST(ReplaceFileContents, NewFileTakesModeFromUmask) {
  TempDir dir;
  // The umask is process-wide. The expected 0640 is 0666 with the 027 bits cleared: group write
  // and every bit for others.
  const mode_t previous = ::umask(027);
  ReplaceFileContents(dir.file("new"), "content");
  ::umask(previous);
  EXPECT_EQ(ModeOf(dir.file("new")), 0640u);
  EXPECT_EQ(ReadFile(dir.file("new")), "content");
}

TEST(ReplaceFileContents, ExistingFileKeepsItsPermissions) {
  TempDir dir;
  // The old content is longer than the new one, so the check on the content also shows that no
  // tail of old bytes is left.
  WriteFile(dir.file("file"), "old content that is longer");
  ASSERT_EQ(::chmod(dir.file("file").c_str(), 0640), 0);
  ReplaceFileContents(dir.file("file"), "new");
  EXPECT_EQ(ModeOf(dir.file("file")), 0640u);
  EXPECT_EQ(ReadFile(dir.file("file")), "new");
  // The file is the only name left, so no temporary file stayed behind.
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"file"});
}

TEST(ReplaceFileContents, LinkedFileIsReplacedAndTheLinkStays) {
  TempDir dir;
  WriteFile(dir.file("target"), "old");
  // The link target is relative and resolves inside dir.
  ASSERT_EQ(::symlink("target", dir.file("link").c_str()), 0);
  ReplaceFileContents(dir.file("link"), "new");
  struct stat link {};
  ASSERT_EQ(::lstat(dir.file("link").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(ReadFile(dir.file("target")), "new");
  // Both names remain and the link is still a link. The new content reached the target through it.
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"link", "target"}));
}

// fileMode and contentBefore are used only when fileExists is true. contentAfter is checked only
// then too.
struct LockedCase {
  const char* name;
  bool fileExists;
  mode_t fileMode;
  mode_t folderMode;
  const char* contentBefore;
  const char* outcome;  // "done" or the error's message
  const char* contentAfter;
};

// GoogleTest calls this to print a parameter. Printing only the name keeps failure output short.
void PrintTo(const LockedCase& c, std::ostream* out) { *out << c.name; }

class ReplaceLocked : public ::testing::TestWithParam<LockedCase> {};

TEST_P(ReplaceLocked, RefusesOrWritesAsThePermissionsSay) {
  const LockedCase& c = GetParam();
  TempDir dir;
  const std::string folder = dir.file("folder");
  const std::string file = folder + "/file";
  // The folder starts writable so the file can be made. It is locked only at step 284.
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  if (c.fileExists) {
    WriteFile(file, c.contentBefore);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

  // The attempt runs through RunWithoutPrivileges, so the mode bits set above decide the outcome.
  EXPECT_EQ(test::RunWithoutPrivileges([&] { return Attempt(file, "new"); }), c.outcome);
  // Write permission is given back because no entry in a folder at 0555 can be removed.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  // Nothing new appears in the folder: no temporary file, and no file when none existed before.
  EXPECT_EQ(ListDir(folder),
            c.fileExists ? std::vector<std::string>{"file"} : std::vector<std::string>{});
  if (c.fileExists) {
    EXPECT_EQ(ReadFile(file), c.contentAfter);
  }
}

// A read-only file is refused even in a writable folder. A writable file in a read-only folder is
// rewritten in place, and the longer and shorter old contents show the result is exactly "new"
// with no old tail and no short cut. With no file and a read-only folder, nothing can be created.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceLocked,
    ::testing::Values(
        LockedCase{"ReadOnlyFile", true, 0444, 0755, "old", "Permission denied", "old"},
        LockedCase{"ReadOnlyFolderWritableFile", true, 0644, 0555, "old", "done", "new"},
        LockedCase{"ReadOnlyFolderLongerFile", true, 0644, 0555, "old content", "done", "new"},
        LockedCase{"ReadOnlyFolderShorterFile", true, 0644, 0555, "o", "done", "new"},
        LockedCase{"ReadOnlyFolderNoFile", false, 0, 0555, "", "Permission denied", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct FullDiskCase {
  const char* name;
  mode_t folderMode;  // 0555: no temporary file, so the file is rewritten in place
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, LeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const std::string disk = dir.file("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  const std::string file = disk + "/file";
  // The small disk is mounted inside a child, and the steps come back as one string: the outcome,
  // the names in the folder, and the content, or its size when it is longer than 16 bytes.
  const std::string seen = test::RunInChild([&] {
    // The 256 KiB written below cannot fit on this 64 KiB disk.
    test::MountSmallDisk(disk, 64 * 1024);
    WriteFile(file, "old");
    // If chmod fails, this text comes back and makes the comparison at the end fail.
    if (::chmod(disk.c_str(), GetParam().folderMode) != 0) return std::string("chmod failed");
    const std::string outcome =
        test::RunWithoutPrivileges([&] { return Attempt(file, std::string(256 * 1024, 'x')); });
    std::string names;
    for (const std::string& name : ListDir(disk)) names += name + " ";
    const std::string content = ReadFile(file);
    return outcome + " | " + names + "| " +
           (content.size() <= 16 ? content : std::to_string(content.size()) + " bytes");
  });
  // In both cases the write fails with the disk error, only "file" is left, and its content is
  // still "old".
  EXPECT_EQ(seen, "No space left on device | file | old");
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
                         ::testing::Values(FullDiskCase{"Replaced", 0755},
                                           FullDiskCase{"RewrittenInPlace", 0555}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// What lies at a name, without following a link: "fifo", "char <major>,<minor>", "socket",
// "link", "file: <content>".
std::string NodeAt(const std::string& fileName) {
  struct stat info {};
  // lstat does not follow links, so a link is reported as "link", not as its target.
  if (::lstat(fileName.c_str(), &info) != 0) return "nothing";
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISCHR(info.st_mode)) {
    return "char " + std::to_string(major(info.st_rdev)) + "," +
           std::to_string(minor(info.st_rdev));
  }
  if (S_ISSOCK(info.st_mode)) return "socket";
  if (S_ISLNK(info.st_mode)) return "link";
  // Any other kind, including a folder, is read as a file. Only regular files are expected to
  // reach this line.
  return "file: " + ReadFile(fileName);
}

enum class NodeKind { kFifo, kNullDevice, kSocket };

// A fatal ASSERT here returns from MakeNode only, not from the test that called it.
void MakeNode(NodeKind kind, const std::string& fileName) {
  switch (kind) {
    case NodeKind::kFifo:
      ASSERT_EQ(::mkfifo(fileName.c_str(), 0666), 0);
      break;
    case NodeKind::kNullDevice:  // a copy of /dev/null
      ASSERT_EQ(::mknod(fileName.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
      break;
    case NodeKind::kSocket: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // The address is zero-filled and the name must be shorter than sun_path, so the copied name
      // stays zero-terminated.
      ASSERT_LT(fileName.size(), sizeof address.sun_path);
      fileName.copy(address.sun_path, fileName.size());
      // Binding makes the socket file. Closing the descriptor leaves that file in place.
      EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
      break;
    }
  }
}

struct NodeCase {
  const char* name;
  NodeKind kind;
  mode_t folderMode;  // 0555: no temporary file, so a rewrite in place would be tried
  const char* node;   // as NodeAt tells it
};

void PrintTo(const NodeCase& c, std::ostream* out) { *out << c.name; }

class ReplaceNode : public ::testing::TestWithParam<NodeCase> {};

// The name is a link to something that is not a regular file: the replace refuses it at
// once and leaves it as it was. A FIFO without a reader would block an open for writing
// for ever; the watchdog turns such a hang into a failure ("child process died").
TEST_P(ReplaceNode, RefusesWhatIsNotARegularFileAndLeavesIt) {
  const NodeCase& c = GetParam();
  TempDir dir;
  const std::string folder = dir.file("folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  MakeNode(c.kind, folder + "/node");
  // The replace is aimed at "file", a relative link to the special node.
  ASSERT_EQ(::symlink("node", (folder + "/file").c_str()), 0);
  ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

  EXPECT_EQ(test::RunWithoutPrivileges([&] {
              constexpr unsigned kWatchdogSeconds = 5;
              ::alarm(kWatchdogSeconds);
              return Attempt(folder + "/file", "new");
            }),
            "Permission denied");
  // The node keeps its kind, and the device keeps numbers 1,3, so nothing replaced or wrote
  // through it.
  EXPECT_EQ(NodeAt(folder + "/node"), c.node);
  EXPECT_EQ(NodeAt(folder + "/file"), "link");
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  // Exactly the two names made above remain, so no temporary file stayed behind.
  EXPECT_EQ(ListDir(folder), (std::vector<std::string>{"file", "node"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceNode,
    ::testing::Values(NodeCase{"FifoInReadOnlyFolder", NodeKind::kFifo, 0555, "fifo"},
                      NodeCase{"FifoInWritableFolder", NodeKind::kFifo, 0755, "fifo"},
                      NodeCase{"DeviceInReadOnlyFolder", NodeKind::kNullDevice, 0555, "char 1,3"},
                      NodeCase{"DeviceInWritableFolder", NodeKind::kNullDevice, 0755, "char 1,3"},
                      NodeCase{"SocketInWritableFolder", NodeKind::kSocket, 0755, "socket"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct OwnerCase {
  const char* name;
  mode_t folderMode;  // 0555: no temporary file, so the file is rewritten in place
  // run picks the privilege helper that the attempt runs under.
  std::string (*run)(const std::function<std::string()>&);
  const char* after;  // outcome | mode owner:group | content
};

void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.name; }

class ReplaceOthersFile : public ::testing::TestWithParam<OwnerCase> {};

// A setuid and setgid file of another user, writable by all. The writer gives the new file
// to the old owner where it may; setuid and setgid never stay.
TEST_P(ReplaceOthersFile, KeepsTheOwnerWhereItMayAndNoSetIdBits) {
  const OwnerCase& c = GetParam();
  TempDir dir;
  const std::string folder = dir.file("folder");
  const std::string file = folder + "/file";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  WriteFile(file, "old");
  // Only a privileged process may give a file to another user, so this setup needs one.
  ASSERT_EQ(::chown(file.c_str(), 1234, 1234), 0);
  // 06777 is setuid, setgid and read, write and execute for everyone.
  ASSERT_EQ(::chmod(file.c_str(), 06777), 0);
  ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

  const std::string outcome = c.run([&] { return Attempt(file, "new"); });
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  char mode[8];
  // Prints four octal digits. 06777 with both set-id bits gone becomes "0777".
  std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
  EXPECT_EQ(outcome + " | " + mode + " " + std::to_string(info.st_uid) + ":" +
                std::to_string(info.st_gid) + " | " + ReadFile(file),
            c.after);
}

// Under RunWithoutAccessOverride, both the replaced and the rewritten file keep owner 1234:1234. A
// replacing writer that cannot give files away leaves its own new file owned 0:0. An in-place
// rewrite keeps the owner. Every case ends at 0777, without set-id bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceOthersFile,
    ::testing::Values(OwnerCase{"Replaced", 0755, test::RunWithoutAccessOverride,
                                "done | 0777 1234:1234 | new"},
                      OwnerCase{"RewrittenInPlace", 0555, test::RunWithoutAccessOverride,
                                "done | 0777 1234:1234 | new"},
                      OwnerCase{"ReplacedByWhoCannotGiveItAway", 0755, test::RunWithoutPrivileges,
                                "done | 0777 0:0 | new"},
                      OwnerCase{"RewrittenInPlaceByWhoCannotChangeItsMode", 0555,
                                test::RunWithoutPrivileges, "done | 0777 1234:1234 | new"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Sets a file's or folder's times to the given number of seconds ago.
void Age(const std::string& fileName, std::time_t seconds) {
  // Seconds ago become an absolute time, with zero nanoseconds.
  const timespec then{std::time(nullptr) - seconds, 0};
  const timespec times[2] = {then, then};
  // Both access and modification times are set. Flags 0 follow a link.
  ASSERT_EQ(::utimensat(AT_FDCWD, fileName.c_str(), times, 0), 0);
}

// Only .rlwt-Stale9 should go. It alone starts with the prefix, has six characters after it with
// no underscore, is a regular file and is older than 60 seconds.
TEST(ReplaceFileContents, RemovesOnlyTemporaryFilesOlderThanAMinute) {
  struct Entry {
    const char* name;
    std::time_t age;  // seconds
    bool folder;
  };
  const Entry entries[] = {
      {".rlwt-Stale9", 120, false},   // left by a crash: removed
      {".rlwt-Young1", 30, false},    // maybe another writer's, at work now
      {".rlwt-abc", 120, false},      // names of any other shape
      {".rlwt-abcdefg", 120, false},  //
      {".rlwt-ab_def", 120, false},   //
      {"a.rlwt-abcde", 120, false},   //
      {".rlwt-Folder", 120, true},    // not a file
  };
  TempDir dir;
  for (const Entry& entry : entries) {
    if (entry.folder) {
      ASSERT_EQ(::mkdir(dir.file(entry.name).c_str(), 0755), 0);
    } else {
      WriteFile(dir.file(entry.name), "");
    }
    // Ageing comes after creation, because writing the file sets its times to now.
    Age(dir.file(entry.name), entry.age);
  }
  // "file" does not exist yet, so this call creates it and runs the sweep.
  ReplaceFileContents(dir.file("file"), "new");
  // Names are listed in byte order. Every entry except the stale one is kept.
  EXPECT_EQ(ListDir(dir.path()),
            (std::vector<std::string>{".rlwt-Folder", ".rlwt-Young1", ".rlwt-ab_def", ".rlwt-abc",
                                      ".rlwt-abcdefg", "a.rlwt-abcde", "file"}));
}

}  // namespace
}  // namespace rlwt
