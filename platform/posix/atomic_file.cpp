#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace rlwt {

namespace {

[[noreturn]] void ThrowErrno(int error) { throw std::system_error(error, std::generic_category()); }

// Closes the descriptor when the scope ends, whatever happens.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, so that a failing close is reported.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void WriteAll(int fd, const Bytes& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    done += static_cast<std::size_t>(written);
  }
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The old file's permissions without setuid and setgid: a rewritten file is not the program
// that was trusted with them.
mode_t KeptMode(const struct stat& old) { return old.st_mode & 07777 & ~(S_ISUID | S_ISGID); }

// The new file belongs to whoever owned the old one, as far as this process may give it
// away: else at least to its group, else it stays the writer's. Returns whether it does.
bool KeepOwner(int fd, const struct stat& old) {
  return ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
         ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// A symbolic link is followed, so the file it names is replaced and the link stays; a link
// to a file not yet there leads to where that file will be created.
Bytes ResolvedTarget(Bytes fileName) {
  constexpr int kMaxLinkHops = 40;  // as the kernel allows before ELOOP
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(fileName.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    Bytes target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(fileName.c_str(), target.data(), target.size());
    if (length <= 0) break;
    target.resize(static_cast<std::size_t>(length));
    // A relative link is read from the folder that holds it.
    fileName = target.front() == '/' ? target : DirectoryOf(fileName) + target;
  }
  return fileName;
}

// Only a regular file is replaced: a folder, device, FIFO or socket in its place is
// refused, as a read-only file is.
void CheckReplaceable(const Bytes& fileName, const struct stat& old) {
  // Judged by the effective user, as opening would (plain access() asks about the real one).
  if (::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0) ThrowErrno(errno);
  if (S_ISDIR(old.st_mode)) ThrowErrno(EISDIR);
  if (!S_ISREG(old.st_mode)) ThrowErrno(EACCES);
}

// The file's new content written over the old. The file is first made long enough for
// both, so that a full disk fails before any byte changes, and only then cut to its new
// length.
void RewriteInPlace(const Bytes& fileName, const Bytes& content) {
  // O_NONBLOCK: a FIFO put in the file's place since it was checked fails at once instead
  // of waiting for a reader (on a regular file the flag changes nothing).
  FileDescriptor fd(::open(fileName.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) ThrowErrno(errno);
  struct stat old {};
  if (::fstat(fd.Get(), &old) != 0) ThrowErrno(errno);
  if (!S_ISREG(old.st_mode)) ThrowErrno(EACCES);

  const auto newSize = static_cast<off_t>(content.size());
  if (newSize > old.st_size) {
    // Only the added part needs room: the old bytes already have theirs.
    if (const int error = ::posix_fallocate(fd.Get(), old.st_size, newSize - old.st_size)) {
      // A file system may keep the part it could reserve: the file gets its length back.
      [[maybe_unused]] const int cut = ::ftruncate(fd.Get(), old.st_size);
      ThrowErrno(error);
    }
  }
  if ((old.st_mode & (S_ISUID | S_ISGID)) != 0 && ::fchmod(fd.Get(), KeptMode(old)) != 0 &&
      errno != EPERM) {
    ThrowErrno(errno);  // without the right to, the write itself clears the bits
  }
  WriteAll(fd.Get(), content);
  if (::ftruncate(fd.Get(), newSize) != 0) ThrowErrno(errno);
  if (fd.Close() != 0) ThrowErrno(errno);
}

constexpr std::string_view kTemporaryPrefix = ".rlwt-";
constexpr std::string_view kTemporaryPattern = "XXXXXX";  // filled with letters and digits
constexpr std::time_t kStaleTemporaryAge = 60;            // seconds

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryPattern.size() ||
      !name.starts_with(kTemporaryPrefix)) {
    return false;
  }
  for (const char c : name.substr(kTemporaryPrefix.size())) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

// Temporary files that a write cut short by a crash left behind. One still young may be
// another writer's, at work now. Whatever cannot be removed stays, unreported.
void RemoveStaleTemporaries(const Bytes& folder) {
  DIR* const listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    struct stat info {};
    if (IsTemporaryName(entry->d_name) &&
        ::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && now - info.st_mtime > kStaleTemporaryAge) {
      ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

}  // namespace

void ReplaceFileContents(const Bytes& requestedName, const Bytes& content) {
  const Bytes fileName = ResolvedTarget(requestedName);

  struct stat old {};
  const bool exists = ::stat(fileName.c_str(), &old) == 0;
  if (exists) CheckReplaceable(fileName, old);

  const Bytes folder = DirectoryOf(fileName);
  RemoveStaleTemporaries(folder);
  // A name of its own length, so that a file name close to the length limit still fits.
  Bytes temporary = folder + Bytes(kTemporaryPrefix) + Bytes(kTemporaryPattern);
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
      RewriteInPlace(fileName, content);
      return;
    }
    ThrowErrno(error);
  }
  try {
    if (exists) KeepOwner(fd.Get(), old);
    if (::fchmod(fd.Get(), exists ? KeptMode(old) : NewFileMode()) != 0) ThrowErrno(errno);
    WriteAll(fd.Get(), content);
    if (fd.Close() != 0) ThrowErrno(errno);
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) ThrowErrno(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace rlwt
