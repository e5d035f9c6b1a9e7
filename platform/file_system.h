#pragma once
#include "platform/ports.h"

namespace rlwt {

// The full file name of the running executable.
Bytes ExecutableFileName();
// The folder part of a file name, with its trailing separator ("" when there is none). On
// Windows "\", "/" and ":" (as in "c:name") each end a folder part; elsewhere "/".
Bytes DirectoryOf(const Bytes& fileName);
// The name without its folder.
Bytes BaseNameOf(const Bytes& fileName);
// True only for a file: false for a directory or nothing.
bool FileExists(const Bytes& fileName);

}  // namespace rlwt
