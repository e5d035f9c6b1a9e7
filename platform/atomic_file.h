#pragma once
#include "platform/ports.h"

namespace rlwt {

// Replaces the file's whole content so that a reader sees the old content or the new,
// never a part. The new file keeps the old one's permissions. Where the folder cannot
// take a temporary file but the file itself is writable, it is rewritten in place.
// Throws std::system_error carrying the system's error number of the step that failed (an
// errno, or a Windows error code); no temporary file remains, and the old file is left
// whole except when a rewrite in place fails midway.
void ReplaceFileContents(const Bytes& fileName, const Bytes& content);

}  // namespace rlwt
