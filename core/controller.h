#pragma once
// Controller: the program's one window as the logic sees it. It holds the settings, the
// program-wide values, the components and every routine; it reaches the toolkit and the
// system only through the ports in platform/ports.h. Each Part's routines are defined in
// that Part's folder (app/, control/, scripts/, timers/); the window events are here.
#include <cstdint>
#include <functional>
#include <memory>

#include "control/endpoint.h"
#include "control/time_text.h"
#include "platform/ports.h"
#include "core/controls.h"

namespace rlwt {

// What the form needs from its surroundings.
struct ControllerEnvironment {
  EventLoopPort& loop;
  ClockPort& clock;
  ClipboardPort& clipboard;
  ErrorBoxPort& errorBox;
  TimeLocale timeLocale;
  std::function<Bytes()> executableFileName;
  EndpointConfig endpoint;
};

inline constexpr char kPacketPrefix[] = "packet localhost:21000 ";
inline constexpr char kSettingsFileName[] = "rlwt.ini";

class Controller {
 public:
  // Creates the components and runs FormCreate inside the dispatch guard.
  explicit Controller(ControllerEnvironment environment);
  // Runs FormDestroy.
  ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Runs one event handler; a failure it raises ends it and is shown in the error box.
  // True when the handler ran to its end.
  bool Dispatch(const std::function<void()>& handler);

  // Toolkit entry points, each dispatched.
  void Show();   // the window becomes visible: OnFirstShown the first time only
  bool Close();  // OnCloseRequested; false when it failed and the window must stay open
  bool Shown() const { return shown_; }

  // Window events.
  void FormCreate();
  void OnFirstShown();
  void OnCloseRequested();
  void FormDestroy();
  void OnListenOnClicked();
  void OnListenOffClicked();
  void OnClipClicked();
  void OnKeyEdited();
  void OnDemoPathEdited();
  void OnFileNameEdited();
  void OnId1PathEdited();
  void OnDatagramReady();
  void OnAlarmTick();
  void OnHeartbeatTick();

  // Routines.
  void ExecuteCommand(Bytes text);
  void CopyPacketPrefix();
  void SaveSettings();
  void ReadSettings();  // start-up step 3: only when the settings file exists
  void WriteRecordScript();
  void WriteStopScript();
  Bytes SettingsFileName() const;
  Bytes ApplicationTitle() const;

  // Components.
  Button listenOnButton{true};
  Button listenOffButton{false};
  Button clipButton{true};
  TextField keyEdit;
  TextField demoPathEdit;
  TextField fileNameEdit;
  TextField id1PathEdit;
  PeriodicTimer alarmTimer;
  PeriodicTimer heartbeatTimer;

  // Settings strings.
  Bytes KeyName, PathName, FileName, ID1Path;

  // Program-wide values.
  std::int32_t DemoCounter = 0;
  bool Recording = false;
  std::int32_t AlarmTime = 0;  // milliseconds since midnight, whole seconds
  std::int32_t AlarmRepeatsLeft = 0;

  // The control socket; fails when window creation could not make it.
  ControlEndpoint& ControlSocket();
  const ControllerEnvironment& Environment() const { return env_; }
  Bytes CounterText() const;

 private:
  ControllerEnvironment env_;
  std::unique_ptr<ControlEndpoint> controlSocket_;
  bool shown_ = false;
};

// The error box's text: "." added when the last byte is above ".".
Bytes ErrorBoxText(const Bytes& message);
// The executable's name without folder and without everything from its first ".",
// every letter after the first in lower case.
Bytes ApplicationTitleOf(const Bytes& executableFileName);

}  // namespace rlwt
