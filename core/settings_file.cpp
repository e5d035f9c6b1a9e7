#include "core/settings_file.h"

#include <array>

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
  Bytes RecordingSettings::*field;
  const char* defaultValue;
};

const std::array<KeptSetting, 3> kKeptSettings{{
    {"KeyName", &RecordingSettings::keyName, "space"},
    {"PathName", &RecordingSettings::pathName, "c:\\games\\quake\\fortress\\"},
    {"ID1Path", &RecordingSettings::id1Path, "c:\\games\\quake\\id1\\"},
}};

}  // namespace

void SettingsFile::Load(RecordingSettings& settings) const {
  if (!FileExists(fileName_)) return;
  for (const KeptSetting& kept : kKeptSettings) {
    settings.*kept.field = ReadProfileString(fileName_, kSection, kept.key, kept.defaultValue);
  }
}

void SettingsFile::Save(const RecordingSettings& settings) const {
  for (const KeptSetting& kept : kKeptSettings) {
    if (!WriteProfileString(fileName_, kSection, kept.key, settings.*kept.field)) {
      throw SettingsWriteError("Unable to write to " + fileName_);
    }
  }
}

}  // namespace rlwt
