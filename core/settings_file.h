#pragma once
// The settings file, rlwt.ini: the key, the demo folder and the id1 folder, in the section
// [Settings], kept as the user's INI file tools expect them.
#include <utility>

#include "platform/ports.h"

namespace rlwt {

// What the recording scripts are made from. The file name is not kept between runs.
struct RecordingSettings {
  Bytes keyName;
  Bytes pathName;  // the demo folder, as the game's record command takes it
  Bytes fileName;
  Bytes id1Path;  // the folder the scripts go to, with its trailing separator
};

class SettingsFile {
 public:
  explicit SettingsFile(Bytes fileName) : fileName_(std::move(fileName)) {}
  const Bytes& FileName() const { return fileName_; }

  // Takes the kept settings from the file, with the usual defaults for keys it lacks.
  // Without a file the settings stay as they are and no file is made.
  void Load(RecordingSettings& settings) const;
  // Writes every kept setting; throws SettingsWriteError "Unable to write to <file>".
  void Save(const RecordingSettings& settings) const;

 private:
  Bytes fileName_;
};

}  // namespace rlwt
