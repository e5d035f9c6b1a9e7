#include "platform/file_errors.h"

#include <windows.h>

#include <string>

namespace rlwt {

namespace {

struct ErrorMessage {
  int error;
  const char* message;
};
// Every other code, a full disk (112) among them, shows as "I/O error <code>". 100, 101
// and 106 are not Windows codes but the classic file I/O run-time error numbers (read past
// the end, disk full, bad number), which keep their usual words.
constexpr ErrorMessage kFileErrorMessages[] = {
    {ERROR_FILE_NOT_FOUND, "File not found"},
    {ERROR_PATH_NOT_FOUND, "Invalid filename"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    {ERROR_ACCESS_DENIED, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {106, "Invalid numeric input"},
};

}  // namespace

const int kFileNameTooLongError = ERROR_FILENAME_EXCED_RANGE;

Bytes FileErrorMessage(int error) {
  for (const auto& entry : kFileErrorMessages) {
    if (entry.error == error) return entry.message;
  }
  return "I/O error " + std::to_string(error);
}

}  // namespace rlwt
