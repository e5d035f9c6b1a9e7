#pragma once
// How a file that cannot be written is reported: by the operating system's own error
// numbers, in the words of the classic Windows file errors ("File access denied",
// "Invalid filename"), the same in both editions.
#include "platform/ports.h"

namespace rlwt {

// The error box's text for the system's error number of a failed file operation.
Bytes FileErrorMessage(int error);

// The system's error number for a file name longer than the system takes.
extern const int kFileNameTooLongError;

}  // namespace rlwt
