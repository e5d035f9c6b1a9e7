#include "platform/file_errors.h"

#include <cerrno>
#include <string>

namespace rlwt {

// Every errno not listed shows as "I/O error <errno>", a full disk (ENOSPC) as
// "I/O error 28" and a name over the length limit (ENAMETOOLONG) as "I/O error 36". The
// words are the Windows edition's, so both editions say the same: a missing folder is
// "Invalid filename", and a folder in the file's place is refused like a locked file.
// "File not found" has no cause here, since a file that is not there yet is created.
namespace {

struct ErrnoMessage {
  int error;
  const char* message;
};
constexpr ErrnoMessage kFileErrorMessages[] = {
    {ENOENT, "Invalid filename"},    {ENOTDIR, "Invalid filename"},
    {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
    {EACCES, "File access denied"},  {EPERM, "File access denied"},
    {EROFS, "File access denied"},   {EISDIR, "File access denied"},
};

}  // namespace

const int kFileNameTooLongError = ENAMETOOLONG;

Bytes FileErrorMessage(int error) {
  for (const auto& entry : kFileErrorMessages) {
    if (entry.error == error) return entry.message;
  }
  return "I/O error " + std::to_string(error);
}

}  // namespace rlwt
