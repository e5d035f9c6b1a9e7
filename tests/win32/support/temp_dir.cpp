// The temporary folders of tests/support/temp_dir.h on Windows.
#include "tests/support/temp_dir.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rlwt::test {

// The process id and a counter kept across calls make each folder name distinct, and a name
// already taken only moves on to the next counter; path_ ends in a backslash, so tests append file
// names straight onto it.
TempDir::TempDir() {
  char base[MAX_PATH + 1] = {};
  if (::GetTempPathA(sizeof base, base) == 0) throw std::runtime_error("no temporary folder");
  static unsigned counter = 0;
  for (;;) {
    path_ = std::string(base) + "rlwt-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "\\";
    if (::CreateDirectoryA(path_.c_str(), nullptr)) return;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
      throw std::runtime_error("cannot make a temporary folder in " + std::string(base));
    }
  }
}

// Errors are put into an ignored error_code instead of thrown, since the destructor cannot report
// them.
TempDir::~TempDir() {
  std::error_code ignored;
  // Make everything writable again first: tests lock files to provoke failures.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    ::SetFileAttributesA(it->path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + fileName);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& fileName, const std::string& content) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << content;
  // The stream is checked after the write, so a failed open or a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + fileName);
}

bool Exists(const std::string& fileName) {
  return ::GetFileAttributesA(fileName.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> ListDir(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Names are sorted so tests can compare against fixed lists such as {"program", "roaming"}.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rlwt::test
