#pragma once
// A fresh folder under the system's temporary directory, removed with its contents.
#include <string>
#include <vector>

namespace rlwt::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's name with a trailing separator.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& fileName);
void WriteFile(const std::string& fileName, const std::string& content);
bool Exists(const std::string& fileName);
// Names in a folder, "." and ".." left out, sorted.
std::vector<std::string> ListDir(const std::string& folder);

}  // namespace rlwt::test
