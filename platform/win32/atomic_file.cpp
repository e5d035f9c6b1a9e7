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

// Moves the file's position to the offset from its start.
void MoveTo(HANDLE file, LONGLONG offset) {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) ThrowLastError();
}

void SetLength(HANDLE file, LONGLONG length) {
  MoveTo(file, length);
  if (!::SetEndOfFile(file)) ThrowLastError();
}

// The file's new content written over the old. The file is first made long enough for
// both, so that a full disk fails before any byte changes, and only then cut to its new
// length.
void RewriteInPlace(const Bytes& fileName, const Bytes& content) {
  FileHandle file(OpenForWriting(fileName, OPEN_EXISTING));
  if (file.get() == INVALID_HANDLE_VALUE) ThrowLastError();
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) ThrowError(ERROR_ACCESS_DENIED);
  LARGE_INTEGER oldSize{};
  if (!::GetFileSizeEx(file.get(), &oldSize)) ThrowLastError();
  const auto newSize = static_cast<LONGLONG>(content.size());
  if (newSize > oldSize.QuadPart) SetLength(file.get(), newSize);
  MoveTo(file.get(), 0);
  WriteAll(file.get(), content);
  SetLength(file.get(), newSize);
  if (!file.release()) ThrowLastError();
}

// The full name: ReplaceFile refuses a bare file name, which is one in the current folder.
Bytes FullNameOf(const Bytes& fileName) {
  Bytes full(MAX_PATH, '\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameA(fileName.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) ThrowLastError();
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);  // too small: length is the size it needs
  }
}

// A device's full name starts so: "nul", "com1" and the like become "\\.\nul", "\\.\com1".
constexpr char kDeviceNamespace[] = "\\\\.\\";

}  // namespace

void ReplaceFileContents(const Bytes& requestedName, const Bytes& content) {
  const Bytes fileName = FullNameOf(requestedName);
  // Only a file is replaced: a device, a folder or a read-only file is refused as opening
  // would refuse a locked file.
  const DWORD attributes = ::GetFileAttributesA(fileName.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (fileName.starts_with(kDeviceNamespace) ||
      (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))) {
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
