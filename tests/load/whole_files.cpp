/*
 * Checks whether a settings file or one of the two scripts is whole. It reads values back out of
 * the file's CR LF lines, rebuilds the file from those values with SettingsText or the script
 * makers from recording_scripts.h, and compares the two byte for byte. Any failure to parse yields
 * nothing and counts as not whole: a piece without CR LF, a missing key, or a wrong prefix.
 * SettingOf and CounterOf use the same parsers, and they return an empty string when parsing
 * fails.
 */
#include "tests/load/whole_files.h"

#include <optional>
#include <vector>

#include "scripts/recording_scripts.h"

namespace rlwt::test {

namespace {

// The order here is the order of the lines in rlwt.ini, and of the values that SettingsValues
// returns and SettingsText writes.
constexpr char kSettingsKeys[][9] = {"KeyName", "PathName", "ID1Path"};

// The lines of a text whose every line ends in CR LF; nothing when one does not.
std::optional<std::vector<std::string>> CrLfLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A last piece without CR LF rejects the whole text: for "a\r\nb" the search from 3 finds
  // nothing. An empty text gives an empty list.
  while (start < content.size()) {
    const std::size_t end = content.find("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(content.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::optional<std::string> After(const std::string& line, const std::string& prefix) {
  // A line shorter than the prefix compares only the characters it has, so it differs and gives
  // nothing.
  if (line.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return line.substr(prefix.size());
}

// The key of a "bind <key> "exec <script>"" line.
std::optional<std::string> BoundKey(const std::string& line, const std::string& script) {
  // Example: for the line bind k "exec s" and script s, the tail is 9 characters, the rest is 10,
  // and the key is "k".
  const std::string tail = " \"exec " + script + "\"";
  const auto rest = After(line, "bind ");
  if (!rest || rest->size() < tail.size() ||
      rest->compare(rest->size() - tail.size(), tail.size(), tail) != 0) {
    return std::nullopt;
  }
  return rest->substr(0, rest->size() - tail.size());
}

std::string SettingsText(const std::vector<std::string>& values) {
  std::string text = "[Settings]\r\n";
  // Writes as many keys as values are given. SettingsValues always supplies three.
  for (std::size_t i = 0; i < values.size(); ++i)
    text += std::string(kSettingsKeys[i]) + "=" + values[i] + "\r\n";
  return text;
}

std::optional<std::vector<std::string>> SettingsValues(const std::string& content) {
  const auto lines = CrLfLines(content);
  // Exactly four lines: the header and the three keys in kSettingsKeys order. Any extra line, even
  // an empty one, is rejected.
  if (!lines || lines->size() != 4 || (*lines)[0] != "[Settings]") return std::nullopt;
  std::vector<std::string> values;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto value = After((*lines)[i + 1], std::string(kSettingsKeys[i]) + "=");
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::optional<ScriptValues> RecordScriptValues(const std::string& content,
                                               const std::string& pathName) {
  const auto lines = CrLfLines(content);
  if (!lines || lines->size() < 2) return std::nullopt;
  // The counter is whatever follows "record <pathName>". The file name stays empty, so the rebuilt
  // script must match one made with no file name.
  const auto counter = After((*lines)[0], "record " + pathName);
  const auto key = BoundKey((*lines)[1], kStopScriptName);
  if (!counter || !key) return std::nullopt;
  return ScriptValues{*key, pathName, "", *counter};
}

}  // namespace

bool IsWholeSettings(const std::string& content) {
  const auto values = SettingsValues(content);
  return values && SettingsText(*values) == content;
}

bool IsWholeRecordScript(const std::string& content, const std::string& pathName) {
  const auto values = RecordScriptValues(content, pathName);
  return values && RecordScriptText(*values) == content;
}

bool IsWholeStopScript(const std::string& content) {
  const auto lines = CrLfLines(content);
  if (!lines || lines->size() < 2) return false;
  const auto key = BoundKey((*lines)[1], kRecordScriptName);
  // Only the key comes from the file. Every other byte must equal what StopScriptText makes for
  // it.
  return key && StopScriptText({*key, "", "", ""}) == content;
}

std::string SettingOf(const std::string& content, const std::string& key) {
  const auto values = SettingsValues(content);
  // Ends at once when parsing failed. A key that is not one of the three also gives an empty
  // string.
  for (std::size_t i = 0; values && i < 3; ++i) {
    if (key == kSettingsKeys[i]) return (*values)[i];
  }
  return {};
}

std::string CounterOf(const std::string& recordScript, const std::string& pathName) {
  const auto values = RecordScriptValues(recordScript, pathName);
  return values ? values->counterText : std::string();
}

}  // namespace rlwt::test
