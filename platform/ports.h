#pragma once
// The small interfaces through which the logic reaches the toolkit and the system. Each has
// a Qt backend (platform/qt), a Win32 one (platform/win32), and a deterministic one for the
// tests (tests/support/virtual_loop.h and tests/support/fakes.h).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rlwt {

// Every text in the program is a byte string, passed on without conversion.
using Bytes = std::string;

// The socket handle that read notifications watch: a descriptor, or a Winsock SOCKET.
#ifdef _WIN32
using NativeSocket = std::uintptr_t;
#else
using NativeSocket = int;
#endif

// A periodic timer owned by the event loop. Its tick handler runs on the one thread.
class TimerPort {
 public:
  virtual ~TimerPort() = default;
  // Begins a new period: the first tick comes one full interval later.
  // Throws TimerUnavailable when the system refuses a timer.
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

// Read notifications last as long as this object does.
class ReadWatchPort {
 public:
  virtual ~ReadWatchPort() = default;
};

class EventLoopPort {
 public:
  virtual ~EventLoopPort() = default;
  virtual std::unique_ptr<TimerPort> CreateTimer(std::chrono::milliseconds interval,
                                                 std::function<void()> onTick) = 0;
  // onReadable runs once for each time the socket has data waiting.
  virtual std::unique_ptr<ReadWatchPort> WatchRead(NativeSocket socket,
                                                   std::function<void()> onReadable) = 0;
};

class ClockPort {
 public:
  virtual ~ClockPort() = default;
  // The local wall-clock time of day: milliseconds since midnight, 0 to 86 399 999.
  virtual std::int32_t LocalMsSinceMidnight() const = 0;
};

class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  virtual void SetText(const Bytes& text) = 0;
};

class ErrorBoxPort {
 public:
  virtual ~ErrorBoxPort() = default;
  // Modal: returns when the user dismisses it. Events go on being handled meanwhile; a box
  // shown meanwhile waits for the open one (platform/serial_error_box.h) and this call
  // returns at once.
  virtual void Show(const Bytes& title, const Bytes& message) = 0;
};

// What a toolkit draws for an edit; the edit's bytes are kept by the logic (core/controls.h).
class EditView {
 public:
  virtual ~EditView() = default;
  virtual void Display(const Bytes& text) = 0;
};

class ButtonView {
 public:
  virtual ~ButtonView() = default;
  virtual void SetEnabled(bool enabled) = 0;
};

// A checkable menu item as a toolkit draws it.
class CheckView {
 public:
  virtual ~CheckView() = default;
  virtual void SetChecked(bool checked) = 0;
};

}  // namespace rlwt
