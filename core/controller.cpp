#include "core/controller.h"

#include "control/messages.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "scripts/zero_padded.h"

namespace rlwt {

namespace {
constexpr std::chrono::milliseconds kAlarmInterval{2000};
constexpr std::chrono::milliseconds kHeartbeatInterval{10000};
}  // namespace

Controller::Controller(ControllerEnvironment environment)
    : alarmTimer(environment.loop, kAlarmInterval, [this] { Dispatch([this] { OnAlarmTick(); }); }),
      heartbeatTimer(environment.loop, kHeartbeatInterval, [this] { Dispatch([this] { OnHeartbeatTick(); }); }),
      env_(std::move(environment)) {
  listenOnButton.SetOnClick([this] { Dispatch([this] { OnListenOnClicked(); }); });
  listenOffButton.SetOnClick([this] { Dispatch([this] { OnListenOffClicked(); }); });
  clipButton.SetOnClick([this] { Dispatch([this] { OnClipClicked(); }); });
  keyEdit.SetOnChange([this] { Dispatch([this] { OnKeyEdited(); }); });
  demoPathEdit.SetOnChange([this] { Dispatch([this] { OnDemoPathEdited(); }); });
  fileNameEdit.SetOnChange([this] { Dispatch([this] { OnFileNameEdited(); }); });
  id1PathEdit.SetOnChange([this] { Dispatch([this] { OnId1PathEdited(); }); });
  Dispatch([this] { FormCreate(); });
}

Controller::~Controller() { FormDestroy(); }

bool Controller::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& failure) {
    env_.errorBox.Show(ApplicationTitle(), ErrorBoxText(failure.what()));
    return false;
  }
}

void Controller::Show() {
  if (shown_) return;
  shown_ = true;
  Dispatch([this] { OnFirstShown(); });
}

bool Controller::Close() {
  return Dispatch([this] { OnCloseRequested(); });
}

void Controller::FormCreate() {
  controlSocket_ = std::make_unique<ControlEndpoint>(
      env_.endpoint, env_.loop, [this] { Dispatch([this] { OnDatagramReady(); }); });
  controlSocket_->OpenListener();
  ControlSocket().CloseListener();
  Recording = false;
  KeyName.clear();
  PathName.clear();
  ID1Path.clear();
}

void Controller::OnFirstShown() {
  ControlSocket().SendConsoleText(ReadyMessage(KeyName, PathName));
  keyEdit.SetText(KeyName);
  demoPathEdit.SetText(PathName);
  id1PathEdit.SetText(ID1Path);
  CopyPacketPrefix();
}

void Controller::OnCloseRequested() { ControlSocket().SendConsoleText(ShutdownMessage()); }

void Controller::FormDestroy() { controlSocket_.reset(); }

void Controller::OnListenOnClicked() {
  ControlSocket().OpenListener();
  listenOffButton.SetEnabled(true);
  listenOnButton.SetEnabled(false);
}

void Controller::OnListenOffClicked() {
  ControlSocket().CloseListener();
  listenOnButton.SetEnabled(true);
  listenOffButton.SetEnabled(false);
}

void Controller::OnClipClicked() { ExecuteCommand("CLIPB"); }

void Controller::OnKeyEdited() {
  KeyName = keyEdit.Text();
  SaveSettings();
}

void Controller::OnDemoPathEdited() {
  PathName = demoPathEdit.Text();
  SaveSettings();
}

void Controller::OnFileNameEdited() { FileName = fileNameEdit.Text(); }

void Controller::OnId1PathEdited() {
  ID1Path = id1PathEdit.Text();
  SaveSettings();
}

ControlEndpoint& Controller::ControlSocket() {
  if (!controlSocket_) throw Failure("The control socket could not be created");
  return *controlSocket_;
}

Bytes Controller::CounterText() const { return ZeroPadded(DemoCounter, 4); }

Bytes Controller::ApplicationTitle() const {
  return ApplicationTitleOf(env_.executableFileName());
}

Bytes ErrorBoxText(const Bytes& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

Bytes ApplicationTitleOf(const Bytes& executableFileName) {
  Bytes title = BaseNameOf(executableFileName);
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

}  // namespace rlwt
