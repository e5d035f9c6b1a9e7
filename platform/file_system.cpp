/*
 * Derives a base name by cutting off the folder part that DirectoryOf reports.
 */
#include "platform/file_system.h"

namespace rlwt {

Bytes BaseNameOf(const Bytes& fileName) { return fileName.substr(DirectoryOf(fileName).size()); }

}  // namespace rlwt
