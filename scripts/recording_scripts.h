#pragma once
// The two console scripts that make one key start and stop recording.
#include "platform/ports.h"

namespace rlwt {

struct ScriptValues {
  Bytes keyName;
  Bytes pathName;
  Bytes fileName;
  Bytes counterText;
};

inline constexpr char kRecordScriptName[] = "cm_record.cfg";
inline constexpr char kStopScriptName[] = "cm_stop.cfg";

Bytes RecordScriptText(const ScriptValues& values);
Bytes StopScriptText(const ScriptValues& values);

// Replaces the script id1Path + scriptName with content; throws ScriptWriteError.
void WriteScript(const Bytes& id1Path, const char* scriptName, const Bytes& content);

}  // namespace rlwt
