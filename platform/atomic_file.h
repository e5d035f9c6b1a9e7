#pragma once
#include "platform/ports.h"

namespace rlwt {

// Replaces the file's whole content so that a reader sees the old content or the new,
// never a part. A symbolic link is followed and the file it names replaced; only a regular
// file is, and a folder, device, FIFO or socket in its place is refused at once like a
// locked file. The new file keeps the old one's permissions, except setuid and setgid, and
// on POSIX its owner and group as far as this process may set them. Where the folder
// cannot take a temporary file but the file itself is writable, it is rewritten in place:
// made long enough for both contents first, so that a full disk fails before any byte
// changes, then written and cut to the new length. On POSIX, temporary files that a crash
// left in the folder more than a minute ago are removed first.
// Throws std::system_error carrying the system's error number of the step that failed (an
// errno, or a Windows error code); no temporary file remains, and the old file is left
// whole except when a rewrite in place fails while writing.
void ReplaceFileContents(const Bytes& fileName, const Bytes& content);

}  // namespace rlwt
