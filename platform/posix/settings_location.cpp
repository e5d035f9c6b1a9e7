#include "platform/settings_location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace rlwt {

namespace {

Bytes Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

Bytes HomeFolder() {
  if (Bytes home = Environment("HOME"); !home.empty()) return home;
  const passwd* entry = ::getpwuid(::geteuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Every missing folder of the path, from the root down, private to the user as the XDG
// base directory rules ask. What cannot be made shows when the file is written.
void MakeFolders(const Bytes& path) {
  for (std::size_t slash = path.find('/', 1); slash != Bytes::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

}  // namespace

bool FolderTakesNewFile(const Bytes& folder) {
  Bytes probe = folder + ".rlwt-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool FileOpensForWriting(const Bytes& fileName) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

Bytes UserConfigFolder() {
  // A relative XDG_CONFIG_HOME is invalid under the XDG rules and is ignored.
  Bytes base = Environment("XDG_CONFIG_HOME");
  if (base.empty() || base.front() != '/') {
    const Bytes home = HomeFolder();
    if (home.empty()) return {};
    base = home + "/.config";
  }
  const Bytes folder = base + (base.back() == '/' ? "" : "/") + "reelwright/";
  MakeFolders(folder);
  return folder;
}

}  // namespace rlwt
