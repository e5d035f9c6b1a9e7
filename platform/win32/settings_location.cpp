/*
 * Probes where settings can go: whether a folder accepts a new file, whether an existing file
 * opens for writing, and the per-user folder under APPDATA.
 */
#include "platform/settings_location.h"

#include <windows.h>

namespace rlwt {

bool FolderTakesNewFile(const Bytes& folder) {
  char probe[MAX_PATH + 1] = {};
  // With a unique number of 0, GetTempFileNameA creates an empty file, so success proves the
  // folder takes new files. An empty folder means the current directory.
  if (::GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "rlw", 0, probe) == 0) {
    return false;
  }
  ::DeleteFileA(probe);
  return true;
}

bool FileOpensForWriting(const Bytes& fileName) {
  const HANDLE file = ::CreateFileA(fileName.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

Bytes UserConfigFolder() {
  char appData[MAX_PATH + 1] = {};
  const DWORD length = ::GetEnvironmentVariableA("APPDATA", appData, sizeof appData);
  // A result above MAX_PATH is the size the value would need, so it did not fit.
  if (length == 0 || length > MAX_PATH) return {};
  Bytes folder(appData, length);
  if (folder.back() != '\\') folder += '\\';
  folder += "Reelwright\\";
  // What cannot be made shows when the file is written.
  ::CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

}  // namespace rlwt
