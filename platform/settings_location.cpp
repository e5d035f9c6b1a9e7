#include "platform/settings_location.h"

#include "platform/file_system.h"

namespace rlwt {

Bytes SettingsFileName(const Bytes& executableFileName, bool inUserConfigFolder) {
  const Bytes besideProgram = DirectoryOf(executableFileName) + kSettingsBaseName;
  if (!inUserConfigFolder &&
      (FolderTakesNewFile(DirectoryOf(executableFileName)) || FileOpensForWriting(besideProgram))) {
    return besideProgram;
  }
  const Bytes configFolder = UserConfigFolder();
  // Without a home there is nowhere better than beside the program.
  return configFolder.empty() ? besideProgram : configFolder + kSettingsBaseName;
}

}  // namespace rlwt
