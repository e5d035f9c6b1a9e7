#pragma once
// Failures carry the message the error box shows.
#include <stdexcept>
#include <string>

namespace rlwt {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Socket layer failures: "Error %d (%s) <action>".
class SocketError : public Failure {
 public:
  using Failure::Failure;
};

// Script files that cannot be written; code is the error number the message was made from.
class ScriptWriteError : public Failure {
 public:
  ScriptWriteError(const std::string& message, int code) : Failure(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// A recording setting that the game would read as more than one argument or command:
// "<setting> holds <what the game reads it as>".
class ScriptValueError : public Failure {
 public:
  using Failure::Failure;
};

// "'%s' is not a valid time".
class TimeParseError : public Failure {
 public:
  using Failure::Failure;
};

// "Unable to write to %s".
class SettingsWriteError : public Failure {
 public:
  using Failure::Failure;
};

// "Not enough timers available".
class TimerUnavailable : public Failure {
 public:
  using Failure::Failure;
};

}  // namespace rlwt
