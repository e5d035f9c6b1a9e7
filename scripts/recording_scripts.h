#pragma once
// The two console scripts that make one key start and stop recording.
#include <cstdint>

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

// The demo's name is quoted in the record line when it holds a blank, so that the game
// takes it as one argument; everything else is joined as it stands.
Bytes RecordScriptText(const ScriptValues& values);
Bytes StopScriptText(const ScriptValues& values);

// Throws ScriptValueError, naming the setting, when the game would read a value as more
// than one argument or command: a quotation mark, ";", CR, LF or another control byte in
// any of them, or a blank in the key. Called before a script is opened.
void CheckScriptValues(const ScriptValues& values);

// The decimal text of number with "0" put in front until it is at least width long: the
// demo counter as it appears in demo names.
Bytes ZeroPadded(std::int64_t number, int width);

// Replaces the script id1Path + scriptName with content; throws ScriptWriteError.
void WriteScript(const Bytes& id1Path, const char* scriptName, const Bytes& content);

}  // namespace rlwt
