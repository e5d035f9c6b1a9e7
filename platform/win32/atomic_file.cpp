#include "platform/atomic_file.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/file_system.h"

namespace rlwt {

namespace {

[[noreturn]] void ThrowError(DWORD error) {
  throw std::system_error(static_cast<int>(error), std::system_category());
}

[[noreturn]] void ThrowLastError() { ThrowError(::GetLastError()); }

// Closes the handle when the scope ends, whatever happens.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }
  // Closes now, so that a failing close is reported.
  bool release() {
    const bool closed = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Other programs, the game among them, may read the file while it is written.
HANDLE OpenForWriting(const Bytes& fileName, DWORD disposition) {
  return ::CreateFileA(fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void WriteAll(HANDLE file, const Bytes& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 30));
    if (!::WriteFile(file, content.data() + done, chunk, &written, nullptr)) ThrowLastError();
    done += written;
  }
}

// A new file beside the target, under a name of its own length, so that a file name close
// to the length limit still fits.
HANDLE CreateTemporary(const Bytes& folder, Bytes& temporary) {
  static unsigned counter = 0;
  for (;;) {
    temporary = folder + ".rlwt-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(++counter);
    const HANDLE file = OpenForWriting(temporary, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
}

void RewriteInPlace(const Bytes& fileName, const Bytes& content) {
  FileHandle file(OpenForWriting(fileName, TRUNCATE_EXISTING));
  if (file.get() == INVALID_HANDLE_VALUE) ThrowLastError();
  WriteAll(file.get(), content);
  if (!file.release()) ThrowLastError();
}

}  // namespace

void ReplaceFileContents(const Bytes& fileName, const Bytes& content) {
  const DWORD attributes = ::GetFileAttributesA(fileName.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // A rename would replace a read-only file or a folder: refuse them as opening would.
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    ThrowError(ERROR_ACCESS_DENIED);
  }

  Bytes temporary;
  FileHandle file(CreateTemporary(DirectoryOf(fileName), temporary));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (exists && error == ERROR_ACCESS_DENIED) {
      RewriteInPlace(fileName, content);
      return;
    }
    ThrowError(error);
  }
  try {
    WriteAll(file.get(), content);
    if (!file.release()) ThrowLastError();
    // ReplaceFile keeps the old file's attributes and security; a new file takes the
    // folder's.
    const bool replaced =
        exists ? ::ReplaceFileA(fileName.c_str(), temporary.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
               : ::MoveFileExA(temporary.c_str(), fileName.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) ThrowLastError();
  } catch (...) {
    ::DeleteFileA(temporary.c_str());
    throw;
  }
}

}  // namespace rlwt
