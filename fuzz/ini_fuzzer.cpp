// The settings file's reader and writer on whatever a file may hold before: the three
// settings written one after another read back exactly as written (values up to 1023 bytes,
// the most a read returns), and writing the same values again changes no byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "platform/ini_file.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kSection[] = "Settings";
constexpr std::array<const char*, 3> kKeys{"KeyName", "PathName", "ID1Path"};
constexpr char kMissing[] = "\x01missing";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using rlwt::fuzz::Require;
  static const rlwt::test::TempDir dir;
  const std::string fileName = dir.file("rlwt.ini");

  FuzzedDataProvider input(data, size);
  std::array<rlwt::Bytes, kKeys.size()> values;
  for (rlwt::Bytes& value : values)
    value = input.ConsumeRandomLengthString(rlwt::kProfileReadLimit);
  const rlwt::Bytes before = input.ConsumeRemainingBytesAsString();
  rlwt::test::WriteFile(fileName, before);

  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    Require(rlwt::WriteProfileString(fileName, kSection, kKeys[i], values[i]),
            "the write succeeds");
  }
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    Require(rlwt::ReadProfileString(fileName, kSection, kKeys[i], kMissing) == values[i],
            std::string(kKeys[i]) + " reads back as written");
  }

  const rlwt::Bytes written = rlwt::test::ReadFile(fileName);
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    Require(rlwt::WriteProfileString(fileName, kSection, kKeys[i], values[i]),
            "the rewrite succeeds");
  }
  Require(rlwt::test::ReadFile(fileName) == written, "writing the same values changes nothing");
  return 0;
}
