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
class ESockError : public Failure {
 public:
  using Failure::Failure;
};

// Script files that cannot be written; code is the error number the message was made from.
class EInOutError : public Failure {
 public:
  EInOutError(const std::string& message, int code) : Failure(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// "'%s' is not a valid time".
class EConvertError : public Failure {
 public:
  using Failure::Failure;
};

// "Unable to write to %s".
class EIniFileException : public Failure {
 public:
  using Failure::Failure;
};

// "Not enough timers available".
class EOutOfResources : public Failure {
 public:
  using Failure::Failure;
};

}  // namespace rlwt
