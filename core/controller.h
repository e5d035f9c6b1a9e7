#pragma once
// The controller: the program's state, and every event that the window, the control socket
// and the timers deliver. It reaches the toolkit and the system only through the ports in
// platform/ports.h, so every rule here holds the same on each toolkit and in the tests.
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>

#include "control/console_text.h"
#include "control/endpoint.h"
#include "core/alarm.h"
#include "core/command_table.h"
#include "core/controls.h"
#include "core/settings_file.h"
#include "platform/ports.h"
#include "platform/time_locale.h"

namespace rlwt {

// Where the program's own files are: what its error box is titled, and its settings file.
struct ProgramFiles {
  Bytes applicationTitle;
  Bytes settingsFileName;
};

// The error box's title: the executable's name without folder and without everything from
// its first ".", every letter after the first in lower case.
Bytes ApplicationTitleOf(const Bytes& executableFileName);
// That title, and the settings file beside the executable.
ProgramFiles ProgramFilesBeside(const Bytes& executableFileName);

// What the controller needs from its surroundings.
struct ControllerEnvironment {
  EventLoopPort& loop;
  ClockPort& clock;
  ClipboardPort& clipboard;
  ErrorBoxPort& errorBox;
  TimeLocale timeLocale;
  ProgramFiles files;
  EndpointConfig endpoint;
};

// What the game console types after `packet`, put on the clipboard at the first show and
// by CLIP.
inline constexpr char kPacketPrefix[] = "packet localhost:21000 ";

class Controller {
 public:
  // Creates the control socket, and opens and closes its listener once, so that a port
  // already taken shows its error at start-up.
  explicit Controller(ControllerEnvironment environment);
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Runs one event handler; a failure it raises ends it and is shown in the error box.
  // True when the handler ran to its end.
  template <class Handler>
  bool Dispatch(const Handler& handler) {
    try {
      handler();
      return true;
    } catch (const std::exception& failure) {
      ShowFailure(failure);
      return false;
    }
  }

  // Start-up: takes the kept settings and the preferences from the settings file, when
  // there is one.
  void LoadSettings();
  // ON is clicked once the window is first shown, this run only.
  void ListenWhenFirstShown() { listenThisRun_ = true; }
  // The window became visible: the first time only, ON is clicked when the preferences or
  // the command line ask for it, and OnFirstShown runs.
  void Show();
  bool Shown() const { return shown_; }
  // The user asks to close the window. False when it failed and the window must stay open.
  bool Close();

  // Runs every command that the text names, in order; a failing step ends it there.
  void ExecuteCommand(const Bytes& text);

  // The window's controls: a toolkit draws them and hands them the user's actions.
  Button listenOnButton{true};
  Button listenOffButton{false};
  Button clipButton{true};
  TextField keyEdit;
  TextField demoPathEdit;
  TextField fileNameEdit;
  TextField id1PathEdit;
  // The window's context menu.
  CheckItem replyToSenderItem;
  CheckItem listenAtStartItem;
  CheckItem keepCounterItem;

  // What the program holds, as the window's tests see it.
  const RecordingSettings& Settings() const { return settings_; }
  const Preferences& CurrentPreferences() const { return preferences_; }
  std::int32_t DemoCounter() const { return demoCounter_; }
  bool Recording() const { return recording_; }
  const Alarm& AlarmClock() const { return alarm_; }
  bool HeartbeatRunning() const { return heartbeatTimer_.Enabled(); }
  const Bytes& SettingsFileName() const { return settingsFile_.FileName(); }
  // Fails when the socket could not be made at start-up.
  ControlEndpoint& Endpoint();
  // The one test seam: lets a test start from state that no user action sets without side
  // effects of its own (a settings file written, a counter near its largest value).
  struct StateForTest {
    RecordingSettings& settings;
    std::int32_t& demoCounter;
  };
  StateForTest TestState() { return {settings_, demoCounter_}; }

 private:
  void OnFirstShown();
  void OnCloseRequested();
  void OnListenOnClicked();
  void OnListenOffClicked();
  void OnClipClicked();
  void OnKeyEdited();
  void OnDemoPathEdited();
  void OnFileNameEdited();
  void OnId1PathEdited();
  void OnReplyToSenderToggled();
  void OnListenAtStartToggled();
  void OnKeepCounterToggled();
  void OnDatagramReady();
  void OnAlarmTick();
  void OnHeartbeatTick();

  void ShowFailure(const std::exception& failure);
  void Run(Command command, const Bytes& text);
  void RunStep(Command command, const Bytes& text);
  void SetAlarm(const Bytes& value);
  void SetKeptSetting(Bytes RecordingSettings::*setting, TextField& edit,
                      void (*reply)(ConsoleTextWriter&, std::string_view), const Bytes& value);
  void SetFileName(const Bytes& value);
  void CountUp();
  // Sends the console text that write writes with the values, written straight into the
  // reply buffer.
  template <class... Texts>
  void Send(void (*write)(ConsoleTextWriter&, Texts...),
            const std::type_identity_t<Texts>&... values);
  // The same for a message that shows a time of day.
  void SendTime(void (*write)(ConsoleTextWriter&, std::string_view), std::int32_t msSinceMidnight);
  void CopyPacketPrefix();
  void SaveSettings();
  void ShowPreferences();
  void ApplyConsolePort();
  // With keepCounter, the counter is written whenever it is set, the file name whenever it
  // differs from the one the file holds.
  void SetDemoCounter(std::int32_t value);
  void KeepFileName();
  void WriteRecordScript();
  void WriteStopScript();
  Bytes CounterText() const;

  ControllerEnvironment env_;
  SettingsFile settingsFile_;
  RecordingSettings settings_;
  Preferences preferences_;
  std::int32_t demoCounter_ = 0;
  // The file name the settings file holds, so an unchanged name is not written again.
  Bytes keptFileName_;
  // The failure to keep the counter, raised at the end of the step that set it.
  std::exception_ptr counterNotKept_;
  bool listenThisRun_ = false;
  bool recording_ = false;
  Alarm alarm_;
  PeriodicTimer heartbeatTimer_;
  bool shown_ = false;
  // Declared last, so it goes first: it stops watching the loop while the loop exists.
  std::unique_ptr<ControlEndpoint> endpoint_;
};

// The error box's text: "." added when the last byte is above ".".
Bytes ErrorBoxText(const Bytes& message);

}  // namespace rlwt
