/*
 * Tests ReadProfileString and WriteProfileString, which read and update one key of a named section
 * in an INI-style file. Each test works in its own TempDir. Tests compare the file's exact bytes
 * through ReadFile, so line ends, untouched lines and where new keys and sections land are all
 * checked. Table-driven suites name each case through PrintTo and a name generator, for gtest's
 * output and test names. Some checks run in a child process or without privileges, so a hang or
 * extra rights cannot hide the result.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/privileges.h"
#include "tests/support/temp_dir.h"

namespace rlwt {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// No case stores this value, so a result equal to it means nothing was found.
constexpr char kDefault[] = "DEFAULT";

// 1500 bytes cycling a to z, longer than the 1023 bytes a read returns.
std::string LongValue() {
  std::string value;
  for (int i = 0; i < 1500; ++i) value += static_cast<char>('a' + i % 26);
  return value;
}

struct ReadCase {
  std::string name;
  std::optional<std::string> content;  // no file when empty
  std::string key;
  std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadProfile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadProfile, FindsTheValueOrGivesTheDefault) {
  const ReadCase& c = GetParam();
  TempDir dir;
  if (c.content) WriteFile(dir.file("rlwt.ini"), *c.content);
  EXPECT_EQ(ReadProfileString(dir.file("rlwt.ini"), "Settings", c.key, kDefault), c.expected);
}

// The cases show the reading rules. Section and key names match regardless of case and of blanks
// around them. A section ends at the next header. The value after '=' is kept byte for byte. A
// final line needs no line end. The three marker bytes before the first header are ignored. Values
// are cut to 1023 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadProfile,
    ::testing::Values(
        ReadCase{"NoFile", std::nullopt, "KeyName", kDefault},
        ReadCase{"EmptyFile", "", "KeyName", kDefault},
        ReadCase{"OnlyOtherSection", "[Other]\r\nKeyName=x\r\n", "KeyName", kDefault},
        ReadCase{"MissingKey", "[Settings]\r\nPathName=p\r\n", "KeyName", kDefault},
        ReadCase{"EmptyValue", "[Settings]\r\nKeyName=\r\nPathName=p\r\n", "KeyName", ""},
        ReadCase{"LowerCaseKey", "[Settings]\r\nkeyname=mouse1\r\n", "KeyName", "mouse1"},
        ReadCase{"UpperCaseNames", "[SETTINGS]\nPATHNAME=demos/\n", "PathName", "demos/"},
        ReadCase{"BlanksAroundNames", " [ Settings ] \r\n\tKeyName  =x\r\n", "KeyName", "x"},
        ReadCase{"SectionAfterAnother", "[Other]\r\nKeyName=no\r\n[Settings]\r\nKeyName=yes\r\n",
                 "KeyName", "yes"},
        ReadCase{"SectionEndsAtNextHeader", "[Settings]\r\n[Other]\r\nKeyName=no\r\n", "KeyName",
                 kDefault},
        ReadCase{"ValueKeptExactly", "[Settings]\nKeyName= \"a b\" = c \n", "KeyName",
                 " \"a b\" = c "},
        ReadCase{"LastLineWithoutEnd", "[Settings]\r\nKeyName=tab", "KeyName", "tab"},
        ReadCase{"ByteOrderMarkBeforeTheSection", "\xEF\xBB\xBF[Settings]\r\nKeyName=x\r\n",
                 "KeyName", "x"},
        ReadCase{"LongValueCut", "[Settings]\r\nKeyName=" + LongValue() + "\r\n", "KeyName",
                 LongValue().substr(0, 1023)}),
    [](const auto& testCase) { return testCase.param.name; });

class ProfileFile : public ::testing::TestWithParam<const char*> {};

// A folder, or a link to a FIFO that nothing writes to (a read from it would wait for ever),
// in the file's place: read as no file, and refused for writing.
TEST_P(ProfileFile, NodeWithTheFilesNameCountsAsNoFile) {
  TempDir dir;
  if (std::string(GetParam()) == "Folder") {
    ASSERT_EQ(::mkdir(dir.file("rlwt.ini").c_str(), 0755), 0);
  } else {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("fifo", dir.file("rlwt.ini").c_str()), 0);
  }
  // In a child whose watchdog ends it, should it wait on the FIFO after all.
  EXPECT_EQ(test::RunInChild([&] {
              // The alarm ends the child after five seconds if a call blocks on the FIFO, so the
              // test fails instead of waiting.
              constexpr unsigned kWatchdogSeconds = 5;
              ::alarm(kWatchdogSeconds);
              const bool written =
                  WriteProfileString(dir.file("rlwt.ini"), "Settings", "KeyName", "x");
              // Joining both results lets one comparison check the read default and the refused
              // write together.
              return ReadProfileString(dir.file("rlwt.ini"), "Settings", "KeyName", kDefault) +
                     (written ? " written" : " refused");
            }),
            "DEFAULT refused");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileFile, ::testing::Values("Folder", "LinkToFifo"),
                         [](const auto& testCase) { return std::string(testCase.param); });

TEST(WriteProfile, NewFileHasTheSectionAndKeysInOrderWithCrLf) {
  TempDir dir;
  const std::string file = dir.file("rlwt.ini");
  for (const char* key : {"KeyName", "PathName", "ID1Path"}) {
    // The keys keep the order they were written in, and every line ends in CR LF.
    ASSERT_TRUE(WriteProfileString(file, "Settings", key, std::string(key) + " value"));
  }
  EXPECT_EQ(ReadFile(file),
            "[Settings]\r\nKeyName=KeyName value\r\nPathName=PathName value\r\n"
            "ID1Path=ID1Path value\r\n");
}

TEST(WriteProfile, UnwritableFileGivesFalseAndStaysAsItWas) {
  TempDir dir;
  const std::string file = dir.file("rlwt.ini");
  WriteFile(file, "[Settings]\r\nKeyName=old\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // Run without privileges, because a privileged process could write despite the read-only mode.
  EXPECT_EQ(test::RunWithoutPrivileges([&] {
              return WriteProfileString(file, "Settings", "KeyName", "new") ? "written" : "refused";
            }),
            "refused");
  // A refused write must leave the old content byte for byte.
  EXPECT_EQ(ReadFile(file), "[Settings]\r\nKeyName=old\r\n");
}

struct UpdateCase {
  std::string name;
  std::string before;
  std::string key;
  std::string value;
  std::string after;
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.name; }

class UpdateProfile : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateProfile, ChangesOnlyTheKeysLine) {
  const UpdateCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.file("rlwt.ini");
  WriteFile(file, c.before);
  ASSERT_TRUE(WriteProfileString(file, "Settings", c.key, c.value));
  EXPECT_EQ(ReadFile(file), c.after);
  // Reading back checks that the written line parses to the same value.
  EXPECT_EQ(ReadProfileString(file, "Settings", c.key, kDefault), c.value);
}

// The cases show the writing rules. A replaced key keeps its spelling, as keyname does. A new key
// goes after the last line of its section, before any blank line. A new section goes at the end of
// the file. A missing final line end is added in the style the file already uses, or as CR LF when
// the file has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateProfile,
    ::testing::Values(
        UpdateCase{"ReplacesInPlace",
                   "; saved\n[Other]\nKeyName=other\n\n[Settings]\nkeyname=old\nPathName=p\n\n"
                   "[Last]\nx=1\n",
                   "KeyName", "new",
                   "; saved\n[Other]\nKeyName=other\n\n[Settings]\nkeyname=new\nPathName=p\n\n"
                   "[Last]\nx=1\n"},
        UpdateCase{"KeepsEachLinesEnd", "[Settings]\r\nKeyName=old\nPathName=p\r\n", "KeyName", "v",
                   "[Settings]\r\nKeyName=v\nPathName=p\r\n"},
        UpdateCase{"EmptiesAValue", "[Settings]\r\nKeyName=old\r\n", "KeyName", "",
                   "[Settings]\r\nKeyName=\r\n"},
        UpdateCase{"StoresValueAsItsBytes", "[Settings]\r\nKeyName=x\r\n", "KeyName",
                   " \"q\" =;[x] ", "[Settings]\r\nKeyName= \"q\" =;[x] \r\n"},
        UpdateCase{"AddsKeyAtEndOfItsSection", "[Settings]\nKeyName=k\n\n[Other]\na=1\n", "ID1Path",
                   "i", "[Settings]\nKeyName=k\nID1Path=i\n\n[Other]\na=1\n"},
        UpdateCase{"AddsKeyToLastSectionWithoutLineEnd", "[Other]\r\na=1\r\n[settings]", "KeyName",
                   "v", "[Other]\r\na=1\r\n[settings]\r\nKeyName=v\r\n"},
        UpdateCase{"AddsSectionAtEnd", "[Other]\na=1\n", "KeyName", "v",
                   "[Other]\na=1\n[Settings]\nKeyName=v\n"},
        UpdateCase{"AddsSectionAfterLastLineWithoutEnd", "[Other]\r\na=1", "KeyName", "v",
                   "[Other]\r\na=1\r\n[Settings]\r\nKeyName=v\r\n"},
        UpdateCase{"FillsEmptyFile", "", "KeyName", "v", "[Settings]\r\nKeyName=v\r\n"},
        UpdateCase{"KeepsTheByteOrderMark", "\xEF\xBB\xBF[Settings]\r\nKeyName=old\r\n", "KeyName",
                   "v", "\xEF\xBB\xBF[Settings]\r\nKeyName=v\r\n"},
        UpdateCase{"FillsAFileOfOnlyAByteOrderMark", "\xEF\xBB\xBF", "KeyName", "v",
                   "\xEF\xBB\xBF[Settings]\r\nKeyName=v\r\n"}),
    [](const auto& testCase) { return testCase.param.name; });

struct StoredCase {
  std::string name;
  std::string value;
  std::string stored;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

class StoredValue : public ::testing::TestWithParam<StoredCase> {};

// Values with line breaks, and plain values that look like their quoted form, are quoted;
// all of them read back exactly, and none reads as another key or section.
TEST_P(StoredValue, ReadsBackAsWrittenOnOneLine) {
  const StoredCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.file("rlwt.ini");
  WriteFile(file, "[Settings]\r\nKeyName=k\r\nPathName=p\r\n");
  ASSERT_TRUE(WriteProfileString(file, "Settings", "PathName", c.value));
  EXPECT_EQ(ReadFile(file), "[Settings]\r\nKeyName=k\r\nPathName=" + c.stored + "\r\n");
  EXPECT_EQ(ReadProfileString(file, "Settings", "PathName", kDefault), c.value);
  EXPECT_EQ(ReadProfileString(file, "Settings", "KeyName", kDefault), "k");
  // The quoted lines must not create a section named Other.
  EXPECT_EQ(ReadProfileString(file, "Other", "KeyName", kDefault), kDefault);
}

// The quoted form is $'...' with backslash escapes. For example, c:\demo's followed by a line feed
// becomes $'c:\\demo\'s\n': the backslash is doubled, the quote is escaped and the line feed is
// written as \n. A lone $' stays plain, and so do backslashes in a value that needs no quoting.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValue,
    ::testing::Values(StoredCase{"CrLf", "two\r\nlines", "$'two\\r\\nlines'"},
                      StoredCase{"LoneLf", "\n", "$'\\n'"},
                      StoredCase{"TrailingCr", "end\r", "$'end\\r'"},
                      StoredCase{"LinesThatLookLikeASection", "x\n[Other]\nKeyName=evil",
                                 "$'x\\n[Other]\\nKeyName=evil'"},
                      StoredCase{"EscapesInsideQuoting", "c:\\demo's\n", "$'c:\\\\demo\\'s\\n'"},
                      StoredCase{"PlainValueLikeQuoting", "$'a\\n'", "$'$\\'a\\\\n\\''"},
                      StoredCase{"QuoteStartOnly", "$'", "$'"},
                      StoredCase{"BackslashesPlain", "c:\\games\\n\\", "c:\\games\\n\\"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace rlwt
