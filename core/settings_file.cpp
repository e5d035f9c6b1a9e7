/*
 * Reads and writes the [Settings] section of one INI file through ReadProfileString and
 * WriteProfileString. The three kept recording settings go through one table, so Load and Save
 * share a key order and a set of defaults. The preferences and the counter each use their own key,
 * and strict parsers turn bad text into defaults. Every write goes through Write, which turns a
 * failed write into SettingsWriteError.
 */
#include "core/settings_file.h"

#include <array>
#include <charconv>
#include <limits>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"

namespace rlwt {

namespace {

constexpr char kSection[] = "Settings";

// The kept settings in the order they are written, each with the value it takes when the
// file exists but lacks the key.
struct KeptSetting {
  const char* key;
  // The RecordingSettings member this key fills, applied with .* in both Load and Save.
  Bytes RecordingSettings::*field;
  const char* defaultValue;
};

// The table has no fileName entry, so Save never writes FileName; only SaveFileName does.
const std::array<KeptSetting, 3> kKeptSettings{{
    {"KeyName", &RecordingSettings::keyName, "space"},
    {"PathName", &RecordingSettings::pathName, "c:\\games\\quake\\fortress\\"},
    {"ID1Path", &RecordingSettings::id1Path, "c:\\games\\quake\\id1\\"},
}};

constexpr char kConsolePortKey[] = "ConsolePort";
constexpr char kListenAtStartKey[] = "ListenAtStart";
constexpr char kKeepCounterKey[] = "KeepCounter";
constexpr char kDemoCounterKey[] = "DemoCounter";
constexpr char kFileNameKey[] = "FileName";
constexpr char kSenderValue[] = "sender";

// A whole decimal number, digits only, within [low, high].
template <class Number>
std::optional<Number> ReadNumber(const Bytes& value, Number low, Number high) {
  Number number{};
  const char* end = value.data() + value.size();
  // The first character must be a digit. This rejects empty text and also "-3", which from_chars
  // would accept for a signed Number.
  if (value.empty() || value.front() < '0' || value.front() > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  // Trailing text such as "12x", overflow of Number, and values outside [low, high] all give
  // nothing. For example, "0" fails for a port because low is 1.
  if (error != std::errc() || stop != end || number < low || number > high) return std::nullopt;
  return number;
}

// Only the value's ASCII letters are folded, so word must already be lowercase; "SeNdEr" matches
// "sender".
bool SameLetters(const Bytes& value, std::string_view word) {
  if (value.size() != word.size()) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

const char* FlagValue(bool on) { return on ? "1" : "0"; }

}  // namespace

std::optional<ConsolePortSetting> ReadConsolePort(const Bytes& value) {
  // "sender" is checked before any number parsing and leaves port empty.
  if (SameLetters(value, kSenderValue)) return ConsolePortSetting{std::nullopt, true};
  // Ports run from 1 to 65535, so "0" and "65536" both give nothing.
  const auto port = ReadNumber<unsigned>(value, 1, std::numeric_limits<std::uint16_t>::max());
  if (!port) return std::nullopt;
  return ConsolePortSetting{static_cast<std::uint16_t>(*port), false};
}

void SettingsFile::Load(RecordingSettings& settings) const {
  // A missing file returns before any read, so the caller's values stay as they are.
  if (!FileExists(fileName_)) return;
  for (const KeptSetting& kept : kKeptSettings) {
    // The default applies only to a key that the existing file lacks.
    settings.*kept.field = ReadProfileString(fileName_, kSection, kept.key, kept.defaultValue);
  }
}

void SettingsFile::Save(const RecordingSettings& settings) const {
  for (const KeptSetting& kept : kKeptSettings) Write(kept.key, settings.*kept.field);
}

Preferences SettingsFile::LoadPreferences() const {
  Preferences preferences;
  // An unreadable value keeps the default: no port, and not sent to the sender.
  if (const auto port =
          ReadConsolePort(ReadProfileString(fileName_, kSection, kConsolePortKey, ""))) {
    preferences.consolePort = *port;
  }
  // Only the exact text "1" counts, so "true" or " 1" reads as false.
  preferences.listenAtStart = ReadProfileString(fileName_, kSection, kListenAtStartKey, "") == "1";
  preferences.keepCounter = ReadProfileString(fileName_, kSection, kKeepCounterKey, "") == "1";
  return preferences;
}

void SettingsFile::SaveConsolePort(const ConsolePortSetting& setting) const {
  // An empty port is written as 27001, so the file holds either a number or "sender".
  Write(kConsolePortKey, setting.toSender
                             ? Bytes(kSenderValue)
                             : std::to_string(setting.port.value_or(kDefaultConsolePort)));
}

void SettingsFile::SaveListenAtStart(bool listenAtStart) const {
  Write(kListenAtStartKey, FlagValue(listenAtStart));
}

void SettingsFile::SaveKeepCounter(bool keepCounter) const {
  Write(kKeepCounterKey, FlagValue(keepCounter));
}

KeptCounter SettingsFile::LoadCounter() const {
  KeptCounter kept;
  // Empty text, a negative value or a value beyond the int32 range reads as 0.
  kept.demoCounter =
      ReadNumber<std::int32_t>(ReadProfileString(fileName_, kSection, kDemoCounterKey, ""), 0,
                               std::numeric_limits<std::int32_t>::max())
          .value_or(0);
  kept.fileName = ReadProfileString(fileName_, kSection, kFileNameKey, "");
  return kept;
}

void SettingsFile::SaveDemoCounter(std::int32_t demoCounter) const {
  Write(kDemoCounterKey, std::to_string(demoCounter));
}

void SettingsFile::SaveFileName(const Bytes& fileName) const { Write(kFileNameKey, fileName); }

void SettingsFile::Write(const char* key, const Bytes& value) const {
  if (!WriteProfileString(fileName_, kSection, key, value)) {
    throw SettingsWriteError("Unable to write to " + fileName_);
  }
}

}  // namespace rlwt
