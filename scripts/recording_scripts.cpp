#include "scripts/recording_scripts.h"

#include <cerrno>
#include <initializer_list>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "ui/ReelwrightUnit1.h"

namespace rlwt {

namespace {

// The game reads its scripts as DOS text.
constexpr char kScriptLineEnd[] = "\r\n";
// The longest script name the game's platform can open.
constexpr std::size_t kMaxScriptNameLength = 259;

Bytes ScriptOf(std::initializer_list<Bytes> lines) {
  Bytes text;
  for (const Bytes& line : lines) text += line + kScriptLineEnd;
  return text;
}

Bytes BindLine(const Bytes& keyName, const char* otherScript) {
  return "bind " + keyName + " \"exec " + otherScript + "\"";
}

// What the error box says when a script cannot be written, by the errno of the failed step;
// every other errno shows as "I/O error <errno>", a full disk (ENOSPC) as "I/O error 28" and
// a name over the length limit (ENAMETOOLONG) as "I/O error 36". The player reads the words
// the game's platform uses: a missing folder is its "Invalid filename", and a folder in the
// script's place is refused like a locked file. "File not found" has no cause here, since a
// script that is not there yet is simply created.
struct ErrnoMessage {
  int error;
  const char* message;
};
constexpr ErrnoMessage kScriptErrorMessages[] = {
    {ENOENT, "Invalid filename"},    {ENOTDIR, "Invalid filename"},
    {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
    {EACCES, "File access denied"},  {EPERM, "File access denied"},
    {EROFS, "File access denied"},   {EISDIR, "File access denied"},
};

[[noreturn]] void RaiseInOutError(int error) {
  for (const auto& entry : kScriptErrorMessages) {
    if (entry.error == error) throw EInOutError(entry.message, error);
  }
  throw EInOutError("I/O error " + std::to_string(error), error);
}

}  // namespace

Bytes RecordScriptText(const ScriptValues& values) {
  return ScriptOf({
      "record " + values.pathName + values.fileName + values.counterText,
      BindLine(values.keyName, kStopScriptName),
      "echo ",
      "echo ",
      "echo ",
      "echo Recording to " + values.fileName + values.counterText + ".qwd",
      "packet localhost:21000 INCREMENT",
      "packet localhost:21000 START",
  });
}

Bytes StopScriptText(const ScriptValues& values) {
  return ScriptOf({
      "stop",
      BindLine(values.keyName, kRecordScriptName),
      "echo ",
      "echo ",
      "echo ",
      "echo -- End of recording --",
      "packet localhost:21000 STOP",
  });
}

void WriteScript(const Bytes& id1Path, const char* scriptName, const Bytes& content) {
  const Bytes fileName = id1Path + scriptName;
  // Refused rather than written under a shortened name.
  if (fileName.size() > kMaxScriptNameLength) RaiseInOutError(ENAMETOOLONG);
  try {
    ReplaceFileContents(fileName, content);
  } catch (const std::system_error& failure) {
    RaiseInOutError(failure.code().value());
  }
}

void TControlForm::WriteRecordScript() {
  WriteScript(ID1Path, kRecordScriptName,
              RecordScriptText({KeyName, PathName, FileName, CounterText()}));
}

void TControlForm::WriteStopScript() {
  WriteScript(ID1Path, kStopScriptName,
              StopScriptText({KeyName, PathName, FileName, CounterText()}));
}

}  // namespace rlwt
