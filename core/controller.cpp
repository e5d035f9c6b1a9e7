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

TControlForm::TControlForm(FormEnvironment environment)
    : Timer1(environment.loop, kAlarmInterval, [this] { Dispatch([this] { Timer1Timer(); }); }),
      Timer2(environment.loop, kHeartbeatInterval, [this] { Dispatch([this] { Timer2Timer(); }); }),
      env_(std::move(environment)) {
  start_button.SetOnClick([this] { Dispatch([this] { start_buttonClick(); }); });
  stop_button.SetOnClick([this] { Dispatch([this] { stop_buttonClick(); }); });
  SpeedButton1.SetOnClick([this] { Dispatch([this] { SpeedButton1Click(); }); });
  key_edit.SetOnChange([this] { Dispatch([this] { key_editChange(); }); });
  path_edit.SetOnChange([this] { Dispatch([this] { path_editChange(); }); });
  filename_edit.SetOnChange([this] { Dispatch([this] { filename_editChange(); }); });
  quake_edit.SetOnChange([this] { Dispatch([this] { quake_editChange(); }); });
  Dispatch([this] { FormCreate(); });
}

TControlForm::~TControlForm() { FormDestroy(); }

bool TControlForm::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& failure) {
    env_.errorBox.show(ApplicationTitle(), ErrorBoxText(failure.what()));
    return false;
  }
}

void TControlForm::Show() {
  if (shown_) return;
  shown_ = true;
  Dispatch([this] { FormShow(); });
}

bool TControlForm::Close() {
  return Dispatch([this] { FormClose(); });
}

void TControlForm::FormCreate() {
  controlSocket_ = std::make_unique<ControlEndpoint>(
      env_.endpoint, env_.loop, [this] { Dispatch([this] { ControlSocketRead(); }); });
  controlSocket_->OpenListener();
  ControlSocket().CloseListener();
  Recording = false;
  KeyName.clear();
  PathName.clear();
  ID1Path.clear();
}

void TControlForm::FormShow() {
  ControlSocket().SendConsoleText(ReadyMessage(KeyName, PathName));
  key_edit.SetText(KeyName);
  path_edit.SetText(PathName);
  quake_edit.SetText(ID1Path);
  CopyPacketPrefix();
}

void TControlForm::FormClose() { ControlSocket().SendConsoleText(ShutdownMessage()); }

void TControlForm::FormDestroy() { controlSocket_.reset(); }

void TControlForm::start_buttonClick() {
  ControlSocket().OpenListener();
  stop_button.SetEnabled(true);
  start_button.SetEnabled(false);
}

void TControlForm::stop_buttonClick() {
  ControlSocket().CloseListener();
  start_button.SetEnabled(true);
  stop_button.SetEnabled(false);
}

void TControlForm::SpeedButton1Click() { ExecuteCommand("CLIPB"); }

void TControlForm::key_editChange() {
  KeyName = key_edit.Text();
  SaveSettings();
}

void TControlForm::path_editChange() {
  PathName = path_edit.Text();
  SaveSettings();
}

void TControlForm::filename_editChange() { FileName = filename_edit.Text(); }

void TControlForm::quake_editChange() {
  ID1Path = quake_edit.Text();
  SaveSettings();
}

ControlEndpoint& TControlForm::ControlSocket() {
  if (!controlSocket_) throw Failure("The control socket could not be created");
  return *controlSocket_;
}

Bytes TControlForm::CounterText() const { return PadNumber(DemoCounter, 4); }

Bytes TControlForm::ApplicationTitle() const {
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
