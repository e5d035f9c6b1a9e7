#pragma once
// The settings file, rlwt.ini: the key, the demo folder and the id1 folder, in the section
// [Settings], kept as the user's INI file tools expect them; and the opt-in preferences
// beside them, each written only when the user changes it.
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/ports.h"

namespace rlwt {

// What the recording scripts are made from. The file name is kept between runs only with
// the preference keepCounter.
struct RecordingSettings {
  Bytes keyName;
  Bytes pathName;  // the demo folder, as the game's record command takes it
  Bytes fileName;
  Bytes id1Path;  // the folder the scripts go to, with its trailing separator
};

inline constexpr std::uint16_t kDefaultConsolePort = 27001;

// Where console texts go: a port of localhost, or the port of the last command's sender.
struct ConsolePortSetting {
  std::optional<std::uint16_t> port;  // nothing: the program's own console port, 27001
  bool toSender = false;
};

// Behaviour beyond the defaults, chosen in the window's context menu. A file without these
// keys, or no file, means the defaults.
struct Preferences {
  ConsolePortSetting consolePort;  // ConsolePort: a port number 1 to 65535, or "sender"
  bool listenAtStart = false;      // ListenAtStart=1
  bool keepCounter = false;        // KeepCounter=1: DemoCounter and FileName are kept
};

// The demo counter and file name as the file keeps them.
struct KeptCounter {
  std::int32_t demoCounter = 0;
  Bytes fileName;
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

  // The preferences; a missing or unreadable value is the default.
  Preferences LoadPreferences() const;
  // Each writes its own key only; each throws as Save does.
  void SaveConsolePort(const ConsolePortSetting& setting) const;
  void SaveListenAtStart(bool listenAtStart) const;
  void SaveKeepCounter(bool keepCounter) const;

  // The kept counter and file name: a counter that is not a number from 0 to 2147483647
  // reads as 0.
  KeptCounter LoadCounter() const;
  void SaveDemoCounter(std::int32_t demoCounter) const;
  void SaveFileName(const Bytes& fileName) const;

 private:
  void Write(const char* key, const Bytes& value) const;

  Bytes fileName_;
};

// A ConsolePort value as the file holds it: a port number 1 to 65535, or "sender" in any
// letter case; anything else is nothing.
std::optional<ConsolePortSetting> ReadConsolePort(const Bytes& value);

}  // namespace rlwt
