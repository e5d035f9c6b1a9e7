#include "platform/ini_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"

// The file holds "[section]" header lines, each followed by its "key=value" lines. Section
// and key names are found without regard to ASCII letter case and to blanks around them;
// a value is every byte after the first "=" up to the line end, kept exactly: nothing is
// trimmed, no quotes are removed or added. A key written again keeps its line (its name as
// spelt there) and only its value changes; every other line keeps its bytes and line end.
//
// A value holding CR or LF cannot stand on one line. Such a value is stored in the shell's
// ANSI-C quoting: "$'", the value with "\" "'" CR LF written as \\ \' \r \n, and "'". A value
// that would itself read as such quoting ("$'" at the start, "'" at the end) is quoted the
// same way, so every value reads back exactly as it was written; all other values are
// stored as their own bytes.
//
// A UTF-8 byte-order mark at the start, as some editors write one, is no part of the first
// line; a file that has one keeps it.

namespace rlwt {

namespace {

[[noreturn]] void ThrowErrno(int error) { throw std::system_error(error, std::generic_category()); }

// The whole content of a regular file; throws std::system_error, ENOENT when there is none.
Bytes ReadRegularFile(const Bytes& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) ThrowErrno(errno);
  if (!S_ISREG(info.st_mode)) ThrowErrno(EINVAL);
  struct Closer {
    void operator()(std::FILE* open) const { std::fclose(open); }
  };
  const std::unique_ptr<std::FILE, Closer> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) ThrowErrno(errno);
  Bytes content;
  std::array<char, 4096> chunk;
  while (const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file.get())) {
    content.append(chunk.data(), count);
  }
  if (std::ferror(file.get())) ThrowErrno(EIO);
  return content;
}

// A missing file reads as an empty one, to be created by the write.
Bytes ContentToUpdate(const Bytes& fileName) {
  try {
    return ReadRegularFile(fileName);
  } catch (const std::system_error& failure) {
    if (failure.code() == std::errc::no_such_file_or_directory) return {};
    throw;
  }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The content's byte-order mark, or "" when it has none.
std::string_view ByteOrderMarkOf(std::string_view content) {
  return content.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
}

// One line with its own end: "\r\n", "\n", or "" for a last line that has none.
struct Line {
  Bytes text;
  Bytes end;
};

constexpr std::string_view kNewFileLineEnd = "\r\n";

// The lines after the byte-order mark.
std::vector<Line> SplitLines(const Bytes& content) {
  std::vector<Line> lines;
  std::size_t start = ByteOrderMarkOf(content).size();
  while (start < content.size()) {
    const std::size_t lf = content.find('\n', start);
    if (lf == Bytes::npos) {
      lines.push_back({content.substr(start), ""});
      break;
    }
    const bool crlf = lf > start && content[lf - 1] == '\r';
    const std::size_t textEnd = crlf ? lf - 1 : lf;
    lines.push_back({content.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
    start = lf + 1;
  }
  return lines;
}

Bytes JoinLines(const std::vector<Line>& lines) {
  Bytes content;
  for (const Line& line : lines) content += line.text + line.end;
  return content;
}

// Lines added to a file end as its first line does; a new file's lines end in CR LF.
Bytes LineEndFor(const std::vector<Line>& lines) {
  return lines.empty() || lines.front().end.empty() ? Bytes(kNewFileLineEnd) : lines.front().end;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The name of a section header line "[name]", or nothing for any other line.
std::optional<std::string_view> SectionNameOf(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  text.remove_prefix(1);
  return TrimBlanks(text.substr(0, text.find(']')));
}

// Where the value starts in a "key=value" line of this key, or nothing.
std::optional<std::size_t> ValueStartFor(std::string_view text, std::string_view key) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || !SameName(TrimBlanks(text.substr(0, equals)), key)) {
    return std::nullopt;
  }
  return equals + 1;
}

// A section's lines: its header and the lines up to the next header.
struct SectionSpan {
  std::size_t header;
  std::size_t end;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t header = 0; header < lines.size(); ++header) {
    const auto name = SectionNameOf(lines[header].text);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = header + 1;
    while (end < lines.size() && !SectionNameOf(lines[end].text)) ++end;
    return SectionSpan{header, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionSpan span,
                                   std::string_view key) {
  for (std::size_t index = span.header + 1; index < span.end; ++index) {
    if (ValueStartFor(lines[index].text, key)) return index;
  }
  return std::nullopt;
}

// A new key goes after the section's last line that is not blank.
std::size_t InsertionPoint(const std::vector<Line>& lines, SectionSpan span) {
  std::size_t after = span.header;
  for (std::size_t index = span.header + 1; index < span.end; ++index) {
    if (!TrimBlanks(lines[index].text).empty()) after = index;
  }
  return after + 1;
}

void InsertLines(std::vector<Line>& lines, std::size_t position, const std::vector<Bytes>& texts) {
  const Bytes end = LineEndFor(lines);
  // A last line without an end gets one, now that lines follow it.
  if (position > 0 && lines[position - 1].end.empty()) lines[position - 1].end = end;
  std::vector<Line> added;
  for (const Bytes& text : texts) added.push_back({text, end});
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), added.begin(), added.end());
}

Bytes WithValue(const Bytes& content, const Bytes& section, const Bytes& key,
                const Bytes& storedValue) {
  std::vector<Line> lines = SplitLines(content);
  const Bytes keyLine = key + "=" + storedValue;
  const auto span = FindSection(lines, section);
  if (!span) {
    InsertLines(lines, lines.size(), {"[" + section + "]", keyLine});
  } else if (const auto index = FindKey(lines, *span, key)) {
    Bytes& text = lines[*index].text;
    text = text.substr(0, *ValueStartFor(text, key)) + storedValue;
  } else {
    InsertLines(lines, InsertionPoint(lines, *span), {keyLine});
  }
  return Bytes(ByteOrderMarkOf(content)) + JoinLines(lines);
}

// The escapes of the quoted form: the byte and the letter written after "\".
struct Escape {
  char byte;
  char letter;
};
constexpr std::array<Escape, 4> kEscapes{{{'\\', '\\'}, {'\'', '\''}, {'\r', 'r'}, {'\n', 'n'}}};
constexpr std::string_view kQuoteOpen = "$'";
constexpr char kQuoteClose = '\'';

bool LooksQuoted(std::string_view stored) {
  return stored.size() > kQuoteOpen.size() && stored.starts_with(kQuoteOpen) &&
         stored.ends_with(kQuoteClose);
}

const Escape* FindEscape(char Escape::*field, char c) {
  for (const Escape& escape : kEscapes) {
    if (escape.*field == c) return &escape;
  }
  return nullptr;
}

Bytes StoredFormOf(const Bytes& value) {
  if (value.find_first_of("\r\n") == Bytes::npos && !LooksQuoted(value)) return value;
  Bytes stored(kQuoteOpen);
  for (const char c : value) {
    if (const Escape* escape = FindEscape(&Escape::byte, c)) {
      stored += '\\';
      stored += escape->letter;
    } else {
      stored += c;
    }
  }
  return stored + kQuoteClose;
}

Bytes ValueOfStored(std::string_view stored) {
  if (!LooksQuoted(stored)) return Bytes(stored);
  const std::string_view body =
      stored.substr(kQuoteOpen.size(), stored.size() - kQuoteOpen.size() - 1);
  Bytes value;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const Escape* escape =
        body[i] == '\\' && i + 1 < body.size() ? FindEscape(&Escape::letter, body[i + 1]) : nullptr;
    if (escape) {
      value += escape->byte;
      ++i;
    } else {
      value += body[i];
    }
  }
  return value;
}

}  // namespace

Bytes ReadProfileString(const Bytes& fileName, const Bytes& section, const Bytes& key,
                        const Bytes& defaultValue) {
  Bytes content;
  try {
    content = ReadRegularFile(fileName);
  } catch (const std::system_error&) {
    return defaultValue;
  }
  const std::vector<Line> lines = SplitLines(content);
  const auto span = FindSection(lines, section);
  const auto index = span ? FindKey(lines, *span, key) : std::nullopt;
  if (!index) return defaultValue;
  const std::string_view text = lines[*index].text;
  return ValueOfStored(text.substr(*ValueStartFor(text, key))).substr(0, kProfileReadLimit);
}

bool WriteProfileString(const Bytes& fileName, const Bytes& section, const Bytes& key,
                        const Bytes& value) {
  try {
    ReplaceFileContents(fileName,
                        WithValue(ContentToUpdate(fileName), section, key, StoredFormOf(value)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace rlwt
