#include "platform/file_system.h"

#include <windows.h>

namespace rlwt {

Bytes ExecutableFileName() {
  Bytes name(MAX_PATH, '\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A name that filled the whole buffer may have been cut: try again with more room.
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2);
  }
}

Bytes DirectoryOf(const Bytes& fileName) {
  const std::size_t separator = fileName.find_last_of("\\/:");
  return separator == Bytes::npos ? Bytes() : fileName.substr(0, separator + 1);
}

bool FileExists(const Bytes& fileName) {
  const DWORD attributes = ::GetFileAttributesA(fileName.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace rlwt
