// tests/support/loopback.h under Wine. Wine's sockets are the host's, so the host's routes
// decide whether a send reaches loopback, and Wine starts the host's own programs like its
// own, which is how these tests change them. The suite runs in a private network namespace
// (tools/in-netns), so nothing outside it is touched.
#include "tests/support/loopback.h"

#include <windows.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace rlwt::test {

namespace {

// Runs a host shell command and waits for its status. Wine gives no handle to wait on for
// a host program, so the command leaves its status in a host file, seen here on drive Z:.
bool RunHostCommand(const std::string& command) {
  static unsigned counter = 0;
  const std::string status = "/tmp/rlwt-host-command-" + std::to_string(::GetCurrentProcessId()) +
                             "-" + std::to_string(++counter);
  std::string line = "/bin/sh -c \"(" + command + ") >/dev/null 2>&1; echo $? >" + status +
                     ".part && mv " + status + ".part " + status + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  std::string seen = "Z:" + status;
  for (char& c : seen) c = c == '/' ? '\\' : c;
  // Ten seconds at most: the command only changes a route.
  for (int tries = 0; tries < 1000; ++tries) {
    if (::GetFileAttributesA(seen.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    ::Sleep(10);
  }
  int code = -1;
  std::ifstream(seen) >> code;
  ::DeleteFileA(seen.c_str());
  return code == 0;
}

}  // namespace

void SetLoopbackReachable(bool reachable) {
  if (!RunHostCommand(LoopbackRoutesCommand(reachable))) {
    throw std::runtime_error(
        "cannot change the loopback routes: run the suite under Wine through tools/in-netns");
  }
}

}  // namespace rlwt::test
