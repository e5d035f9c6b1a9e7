/*
 * Gives each test a private scratch folder and small file helpers. The constructor keeps trying
 * random names under the temporary directory until create_directory succeeds, then stores the path
 * with a trailing separator so file() can append names. The destructor restores owner permissions
 * on everything and removes the tree, ignoring every error so it never throws.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace rlwt::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  const fs::path base = fs::temp_directory_path();
  std::random_device random;
  // create_directory makes the folder only when no other test has it yet.
  for (;;) {
    const fs::path folder = base / ("rlwt-test-" + std::to_string(random()));
    if (fs::create_directory(folder)) {
      fs::permissions(folder, fs::perms::owner_all);
      path_ = (folder / "").string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Make everything writable again first: tests lock files and folders to provoke failures.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + fileName);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& fileName, const std::string& content) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << content;
  // The stream is checked after writing, so both a file that would not open and a failed write
  // throw.
  if (!out) throw std::runtime_error("cannot write " + fileName);
}

bool Exists(const std::string& fileName) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling symbolic link still counts as existing; an
  // error counts as absent.
  return fs::exists(fs::symlink_status(fileName, ignored));
}

std::vector<std::string> ListDir(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted because directory_iterator visits entries in no set order. No error_code is passed, so
  // errors throw.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rlwt::test
