#pragma once
// Where the settings file lies.
#include "platform/ports.h"

namespace rlwt {

inline constexpr char kSettingsBaseName[] = "rlwt.ini";

// The settings file's full name. It lies beside the program while the program's folder can
// take a new file for this user (or already holds a settings file this user can write);
// otherwise, and always with inUserConfigFolder, it lies in the user's config folder, made
// here when missing: $XDG_CONFIG_HOME/reelwright/ (by default ~/.config/reelwright/), and
// on Windows the folder Reelwright in %APPDATA%. When that folder cannot be made, the name
// in it is given all the same, and writing the file fails with the message that names it.
Bytes SettingsFileName(const Bytes& executableFileName, bool inUserConfigFolder);

// The system's side of it.
// Whether a new file can be made in the folder (given with its trailing separator, "" for
// the working folder): one is made and removed again.
bool FolderTakesNewFile(const Bytes& folder);
// Whether an existing file opens for writing; it is not changed.
bool FileOpensForWriting(const Bytes& fileName);
// The user's config folder for this program with its trailing separator, made when missing
// as far as possible; "" when the system names no home for this user.
Bytes UserConfigFolder();

}  // namespace rlwt
