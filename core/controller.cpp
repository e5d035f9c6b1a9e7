#include "core/controller.h"

#include <bit>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include "control/messages.h"
#include "control/time_text.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/settings_location.h"
#include "scripts/recording_scripts.h"

namespace rlwt {

namespace {

constexpr std::chrono::milliseconds kHeartbeatInterval{10000};
constexpr int kCounterDigits = 4;
// The datagrams taken at one read notification, at most: enough to empty the receive buffer
// in a burst, few enough that the window's own events are not kept waiting.
constexpr int kDatagramsPerNotification = 64;

}  // namespace

Bytes ApplicationTitleOf(const Bytes& executableFileName) {
  Bytes title = BaseNameOf(executableFileName);
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

ProgramFiles ProgramFilesBeside(const Bytes& executableFileName) {
  return {ApplicationTitleOf(executableFileName),
          DirectoryOf(executableFileName) + kSettingsBaseName};
}

Bytes ErrorBoxText(const Bytes& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

Controller::Controller(ControllerEnvironment environment)
    : env_(std::move(environment)),
      settingsFile_(env_.files.settingsFileName),
      alarm_(env_.loop, [this] { Dispatch([this] { OnAlarmTick(); }); }),
      heartbeatTimer_(env_.loop, kHeartbeatInterval,
                      [this] { Dispatch([this] { OnHeartbeatTick(); }); }) {
  listenOnButton.SetOnClick([this] { Dispatch([this] { OnListenOnClicked(); }); });
  listenOffButton.SetOnClick([this] { Dispatch([this] { OnListenOffClicked(); }); });
  clipButton.SetOnClick([this] { Dispatch([this] { OnClipClicked(); }); });
  keyEdit.SetOnChange([this] { Dispatch([this] { OnKeyEdited(); }); });
  demoPathEdit.SetOnChange([this] { Dispatch([this] { OnDemoPathEdited(); }); });
  fileNameEdit.SetOnChange([this] { Dispatch([this] { OnFileNameEdited(); }); });
  id1PathEdit.SetOnChange([this] { Dispatch([this] { OnId1PathEdited(); }); });
  replyToSenderItem.SetOnToggle([this] { Dispatch([this] { OnReplyToSenderToggled(); }); });
  listenAtStartItem.SetOnToggle([this] { Dispatch([this] { OnListenAtStartToggled(); }); });
  keepCounterItem.SetOnToggle([this] { Dispatch([this] { OnKeepCounterToggled(); }); });
  Dispatch([this] {
    endpoint_ = std::make_unique<ControlEndpoint>(
        env_.endpoint, env_.loop, [this] { Dispatch([this] { OnDatagramReady(); }); });
    endpoint_->OpenListener();
    endpoint_->CloseListener();
  });
}

template <class... Texts>
void Controller::Send(void (*write)(ConsoleTextWriter&, Texts...),
                      const std::type_identity_t<Texts>&... values) {
  Endpoint().SendComposed([&](ConsoleTextWriter& out) { write(out, values...); });
}

void Controller::ShowFailure(const std::exception& failure) {
  env_.errorBox.Show(env_.files.applicationTitle, ErrorBoxText(failure.what()));
}

void Controller::LoadSettings() {
  settingsFile_.Load(settings_);
  preferences_ = settingsFile_.LoadPreferences();
  if (preferences_.keepCounter) {
    const KeptCounter kept = settingsFile_.LoadCounter();
    demoCounter_ = kept.demoCounter;
    settings_.fileName = kept.fileName;
    keptFileName_ = kept.fileName;
  }
  ShowPreferences();
  ApplyConsolePort();
}

void Controller::Show() {
  if (shown_) return;
  shown_ = true;
  // ON goes first, so that a command sent in answer to the ready message finds the listener.
  if (preferences_.listenAtStart || listenThisRun_) listenOnButton.Click();
  Dispatch([this] { OnFirstShown(); });
}

bool Controller::Close() {
  return Dispatch([this] { OnCloseRequested(); });
}

ControlEndpoint& Controller::Endpoint() {
  if (!endpoint_) throw Failure("The control socket could not be created");
  return *endpoint_;
}

void Controller::OnFirstShown() {
  Send(WriteReadyMessage, settings_.keyName, settings_.pathName);
  keyEdit.SetText(settings_.keyName);
  demoPathEdit.SetText(settings_.pathName);
  id1PathEdit.SetText(settings_.id1Path);
  if (preferences_.keepCounter) fileNameEdit.SetText(settings_.fileName);
  CopyPacketPrefix();
}

void Controller::OnCloseRequested() { Send(WriteShutdownMessage); }

void Controller::OnListenOnClicked() {
  Endpoint().OpenListener();
  listenOffButton.SetEnabled(true);
  listenOnButton.SetEnabled(false);
}

void Controller::OnListenOffClicked() {
  Endpoint().CloseListener();
  listenOnButton.SetEnabled(true);
  listenOffButton.SetEnabled(false);
}

void Controller::OnClipClicked() { ExecuteCommand("CLIPB"); }

void Controller::OnKeyEdited() {
  settings_.keyName = keyEdit.Text();
  SaveSettings();
}

void Controller::OnDemoPathEdited() {
  settings_.pathName = demoPathEdit.Text();
  SaveSettings();
}

void Controller::OnFileNameEdited() {
  settings_.fileName = fileNameEdit.Text();
  KeepFileName();
}

void Controller::OnId1PathEdited() {
  settings_.id1Path = id1PathEdit.Text();
  SaveSettings();
}

// A numeric port set by hand in the file is kept until the item is toggled.
void Controller::OnReplyToSenderToggled() {
  preferences_.consolePort = {std::nullopt, replyToSenderItem.Checked()};
  ApplyConsolePort();
  settingsFile_.SaveConsolePort(preferences_.consolePort);
}

void Controller::OnListenAtStartToggled() {
  preferences_.listenAtStart = listenAtStartItem.Checked();
  settingsFile_.SaveListenAtStart(preferences_.listenAtStart);
}

// Turned on, the counter and file name are kept from this moment, not from their next change.
void Controller::OnKeepCounterToggled() {
  preferences_.keepCounter = keepCounterItem.Checked();
  settingsFile_.SaveKeepCounter(preferences_.keepCounter);
  if (!preferences_.keepCounter) return;
  settingsFile_.SaveDemoCounter(demoCounter_);
  settingsFile_.SaveFileName(settings_.fileName);
  keptFileName_ = settings_.fileName;
}

// Every datagram waiting is taken, in order of arrival, up to a bound. Those left behind,
// by the bound or by a command that failed, keep the socket readable, and the loop notifies
// again for them.
void Controller::OnDatagramReady() {
  ControlEndpoint& endpoint = Endpoint();
  int taken = 0;
  do {
    // A dropped datagram has no text: nothing to report.
    if (const std::optional<Bytes> text = endpoint.ReceiveCommand()) ExecuteCommand(*text);
  } while (++taken < kDatagramsPerNotification && endpoint.DatagramWaiting());
}

void Controller::OnAlarmTick() {
  if (!alarm_.DueAt(env_.clock.LocalMsSinceMidnight())) return;
  Send(WriteAlarmBanner);
  alarm_.BannerRung();  // only once the banner went out, so a failed send is tried again
}

void Controller::OnHeartbeatTick() { ExecuteCommand("STATUS"); }

void Controller::ExecuteCommand(const Bytes& text) {
  // Lowest first, which is the table's order.
  for (unsigned long left = MatchingCommands(text).to_ulong(); left != 0; left &= left - 1) {
    Run(static_cast<Command>(std::countr_zero(left)), text);
  }
}

// A counter that could not be kept fails the step once its other work is done, as a
// settings failure does.
void Controller::Run(Command command, const Bytes& text) {
  counterNotKept_ = nullptr;
  RunStep(command, text);
  if (counterNotKept_) std::rethrow_exception(std::exchange(counterNotKept_, nullptr));
}

void Controller::RunStep(Command command, const Bytes& text) {
  switch (command) {
    case Command::kCopyPrefix:
      CopyPacketPrefix();
      break;
    case Command::kAlarm:
      SetAlarm(CommandValue(text, '-'));
      break;
    case Command::kTime:
      SendTime(WriteTimeMessage, env_.clock.LocalMsSinceMidnight());
      break;
    case Command::kStatus:
      if (recording_) {
        Send(WriteRecordingStatusMessage);
      } else {
        Send(WriteIdleStatusMessage, settings_.keyName, settings_.pathName, settings_.fileName);
      }
      break;
    case Command::kReset:
      SetDemoCounter(0);
      Send(WriteCounterMessage, CounterText());
      break;
    case Command::kIncrement:
      CountUp();
      WriteRecordScript();
      break;
    case Command::kPlus:
      CountUp();
      Send(WriteCounterMessage, CounterText());
      WriteRecordScript();
      WriteStopScript();
      break;
    case Command::kMinus:
      if (demoCounter_ > 0) SetDemoCounter(demoCounter_ - 1);
      Send(WriteCounterMessage, CounterText());
      WriteRecordScript();
      WriteStopScript();
      break;
    case Command::kKey:
      SetKeptSetting(&RecordingSettings::keyName, keyEdit, WriteKeyMessage,
                     CommandValue(text, '='));
      break;
    case Command::kPath:
      SetKeptSetting(&RecordingSettings::pathName, demoPathEdit, WritePathMessage,
                     CommandValue(text, '='));
      break;
    case Command::kName:
      SetFileName(CommandValue(text, '='));
      break;
    case Command::kPrepare:
      WriteRecordScript();
      WriteStopScript();
      Send(WritePreparedMessage, settings_.fileName, CounterText());
      break;
    case Command::kStart:
      recording_ = true;
      heartbeatTimer_.SetEnabled(true);
      break;
    case Command::kStop:
      recording_ = false;
      heartbeatTimer_.SetEnabled(false);
      break;
  }
}

// The time is taken before anything is sent, so a value that is no time changes nothing.
void Controller::SetAlarm(const Bytes& value) {
  alarm_.SetTime(ReadTimeOfDay(value, env_.timeLocale));
  SendTime(WriteAlarmSetMessage, alarm_.Time());
  alarm_.Arm();
}

// KEY and PATH: the setting takes the value, its edit shows it (the edit's change handler
// may save it already), the reply goes out, and then the settings are saved.
void Controller::SetKeptSetting(Bytes RecordingSettings::*setting, TextField& edit,
                                void (*reply)(ConsoleTextWriter&, std::string_view),
                                const Bytes& value) {
  settings_.*setting = value;
  edit.SetText(value);
  Send(reply, value);
  SaveSettings();
}

void Controller::SetFileName(const Bytes& value) {
  settings_.fileName = value;
  fileNameEdit.SetText(value);
  Send(WriteFileNameMessage, value);
  ExecuteCommand("PREPARE");
}

// The counter stops at its largest value rather than wrap into a negative demo number.
void Controller::CountUp() {
  if (demoCounter_ < std::numeric_limits<std::int32_t>::max()) SetDemoCounter(demoCounter_ + 1);
}

// The time text goes into a room on the stack first: as much of it as a console text
// can carry.
void Controller::SendTime(void (*write)(ConsoleTextWriter&, std::string_view),
                          std::int32_t msSinceMidnight) {
  char room[kPrintPacketTextLimit];
  ConsoleTextWriter timeText(room, sizeof room);
  WriteTimeText(timeText, msSinceMidnight, env_.timeLocale);
  Send(write, timeText.Written());
}

void Controller::CopyPacketPrefix() { env_.clipboard.SetText(kPacketPrefix); }

void Controller::SaveSettings() { settingsFile_.Save(settings_); }

void Controller::ShowPreferences() {
  replyToSenderItem.SetChecked(preferences_.consolePort.toSender);
  listenAtStartItem.SetChecked(preferences_.listenAtStart);
  keepCounterItem.SetChecked(preferences_.keepCounter);
}

// Without a control socket there is nowhere to send from; its failure was shown at start.
void Controller::ApplyConsolePort() {
  if (!endpoint_) return;
  const ConsolePortSetting& setting = preferences_.consolePort;
  endpoint_->SetConsoleDestination(setting.port.value_or(env_.endpoint.consolePort),
                                   setting.toSender);
}

// Kept before anything is sent or written, so that no reply names a number that a crash
// right after it would lose.
void Controller::SetDemoCounter(std::int32_t value) {
  if (value == demoCounter_) return;
  demoCounter_ = value;
  if (!preferences_.keepCounter) return;
  try {
    settingsFile_.SaveDemoCounter(demoCounter_);
  } catch (const SettingsWriteError&) {
    counterNotKept_ = std::current_exception();
  }
}

void Controller::KeepFileName() {
  if (!preferences_.keepCounter || settings_.fileName == keptFileName_) return;
  settingsFile_.SaveFileName(settings_.fileName);
  keptFileName_ = settings_.fileName;
}

void Controller::WriteRecordScript() {
  const ScriptValues values{settings_.keyName, settings_.pathName, settings_.fileName,
                            CounterText()};
  CheckScriptValues(values);
  WriteScript(settings_.id1Path, kRecordScriptName, RecordScriptText(values));
}

void Controller::WriteStopScript() {
  const ScriptValues values{settings_.keyName, settings_.pathName, settings_.fileName,
                            CounterText()};
  CheckScriptValues(values);
  WriteScript(settings_.id1Path, kStopScriptName, StopScriptText(values));
}

Bytes Controller::CounterText() const { return ZeroPadded(demoCounter_, kCounterDigits); }

}  // namespace rlwt
