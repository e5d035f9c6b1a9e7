#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

namespace rlwt {

Bytes ExecutableFileName() {
  // The kernel's link names the running image even when it was started through a link.
  Bytes name(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", name.data(), name.size());
    // Without /proc there is no name; the settings file then lies in the working folder.
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < name.size()) {
      name.resize(static_cast<std::size_t>(length));
      return name;
    }
    name.resize(name.size() * 2);  // possibly cut: try again with more room
  }
}

Bytes DirectoryOf(const Bytes& fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == Bytes::npos ? Bytes() : fileName.substr(0, slash + 1);
}

bool FileExists(const Bytes& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace rlwt
