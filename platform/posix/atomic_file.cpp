#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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
  int get() const { return fd_; }
  // Closes now, so that a failing close is reported.
  int release() {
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

void RewriteInPlace(const Bytes& fileName, const Bytes& content) {
  FileDescriptor fd(::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) ThrowErrno(errno);
  WriteAll(fd.get(), content);
  if (fd.release() != 0) ThrowErrno(errno);
}

}  // namespace

void ReplaceFileContents(const Bytes& requestedName, const Bytes& content) {
  const Bytes fileName = ResolvedTarget(requestedName);

  struct stat old {};
  const bool exists = ::stat(fileName.c_str(), &old) == 0;
  // A rename would replace a read-only file: refuse it as opening it would, which judges
  // by the effective user (plain access() asks about the real one).
  if (exists && ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0) {
    ThrowErrno(errno);
  }
  if (exists && S_ISDIR(old.st_mode)) ThrowErrno(EISDIR);

  // A name of its own length, so that a file name close to the length limit still fits.
  Bytes temporary = DirectoryOf(fileName) + ".rlwt-XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
      RewriteInPlace(fileName, content);
      return;
    }
    ThrowErrno(error);
  }
  try {
    if (::fchmod(fd.get(), exists ? (old.st_mode & 07777) : NewFileMode()) != 0) {
      ThrowErrno(errno);
    }
    WriteAll(fd.get(), content);
    if (fd.release() != 0) ThrowErrno(errno);
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) ThrowErrno(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace rlwt
