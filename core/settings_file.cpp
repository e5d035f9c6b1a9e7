// The settings file: rlwt.ini beside the executable, section Settings.
#include <array>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "core/controller.h"

namespace rlwt {

namespace {

constexpr char kSection[] = "Settings";

// The persisted settings in the order they are written, each with the value it takes
// when the file exists but lacks the key.
struct PersistedSetting {
  const char* key;
  Bytes Controller::*field;
  const char* defaultValue;
};

const std::array<PersistedSetting, 3> kPersistedSettings{{
    {"KeyName", &Controller::KeyName, "space"},
    {"PathName", &Controller::PathName, "c:\\games\\quake\\fortress\\"},
    {"ID1Path", &Controller::ID1Path, "c:\\games\\quake\\id1\\"},
}};

}  // namespace

Bytes Controller::SettingsFileName() const {
  return DirectoryOf(env_.executableFileName()) + kSettingsFileName;
}

void Controller::ReadSettings() {
  const Bytes fileName = SettingsFileName();
  // Without a file the settings stay empty: no defaults, and no file is made.
  if (!FileExists(fileName)) return;
  for (const PersistedSetting& setting : kPersistedSettings) {
    this->*setting.field = ReadProfileString(fileName, kSection, setting.key, setting.defaultValue);
  }
}

void Controller::SaveSettings() {
  const Bytes fileName = SettingsFileName();
  for (const PersistedSetting& setting : kPersistedSettings) {
    if (!WriteProfileString(fileName, kSection, setting.key, this->*setting.field)) {
      throw SettingsWriteError("Unable to write to " + fileName);
    }
  }
}

}  // namespace rlwt
