#include "scripts/recording_scripts.h"

#include <initializer_list>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/file_errors.h"

namespace rlwt {

namespace {

// The game reads its scripts as DOS text.
constexpr char kScriptLineEnd[] = "\r\n";
// The longest file name that Windows opens (MAX_PATH less its terminating zero): no
// edition writes a script that the Windows game could not open.
constexpr std::size_t kMaxScriptNameLength = 259;

Bytes ScriptOf(std::initializer_list<Bytes> lines) {
  Bytes text;
  for (const Bytes& line : lines) text += line + kScriptLineEnd;
  return text;
}

Bytes BindLine(const Bytes& keyName, const char* otherScript) {
  return "bind " + keyName + " \"exec " + otherScript + "\"";
}

// The game splits a line at blanks outside quotation marks; quoted, the name is one
// argument. A name never holds a quotation mark of its own (CheckScriptValues).
Bytes RecordArgument(const Bytes& demoName) {
  return demoName.find(' ') == Bytes::npos ? demoName : '"' + demoName + '"';
}

// What the game makes of a byte in a script line, when it is more than a character of a
// word; nothing for the others.
const char* Misreading(char byte) {
  switch (byte) {
    case ';':
    case '\r':
    case '\n':
      return "a character the game reads as a command separator";
    case '"':
      return "a quotation mark, which the game reads as the start or end of an argument";
  }
  if (static_cast<unsigned char>(byte) < 0x20) {
    return "a control character, which the game reads as a blank";
  }
  return nullptr;
}

void CheckValue(const char* setting, const Bytes& value, bool blankAllowed) {
  for (const char byte : value) {
    const char* misreading = byte == ' ' && !blankAllowed
                                 ? "a blank, which the game reads as the end of the key name"
                                 : Misreading(byte);
    if (misreading) throw ScriptValueError(std::string(setting) + " holds " + misreading);
  }
}

[[noreturn]] void RaiseScriptWriteError(int error) {
  throw ScriptWriteError(FileErrorMessage(error), error);
}

}  // namespace

Bytes ZeroPadded(std::int64_t number, int width) {
  Bytes text = std::to_string(number);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

Bytes RecordScriptText(const ScriptValues& values) {
  return ScriptOf({
      "record " + RecordArgument(values.pathName + values.fileName + values.counterText),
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

void CheckScriptValues(const ScriptValues& values) {
  // The key is one argument of bind, which has no quotation marks around it.
  CheckValue("Key name", values.keyName, false);
  CheckValue("Path name", values.pathName, true);
  CheckValue("File name", values.fileName, true);
}

void WriteScript(const Bytes& id1Path, const char* scriptName, const Bytes& content) {
  const Bytes fileName = id1Path + scriptName;
  // Refused rather than written under a shortened name.
  if (fileName.size() > kMaxScriptNameLength) RaiseScriptWriteError(kFileNameTooLongError);
  try {
    ReplaceFileContents(fileName, content);
  } catch (const std::system_error& failure) {
    RaiseScriptWriteError(failure.code().value());
  }
}

}  // namespace rlwt
