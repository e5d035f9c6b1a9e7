// The command interpreter: every command text, from a datagram, the heartbeat, the CLIP
// button or NAME itself, is tested against the command table in order.
#include <limits>
#include <string_view>

#include "control/messages.h"
#include "control/time_text.h"
#include "core/controller.h"

namespace rlwt {

namespace {

constexpr std::size_t kValueLimit = 255;

// Only a to z change; digits, punctuation and bytes above 0x7F stay as they are,
// whatever the locale.
Bytes MatchingForm(const Bytes& text) {
  Bytes form = text;
  for (char& byte : form) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - ('a' - 'A'));
  }
  return form;
}

// The bytes after the first separator, or the whole text when there is none; cut from
// the text as received, so they keep their letter case.
Bytes ValueAfter(const Bytes& text, char separator) {
  const std::size_t at = text.find(separator);
  return text.substr(at == Bytes::npos ? 0 : at + 1, kValueLimit);
}

std::int32_t Incremented(std::int32_t counter) {
  return counter < std::numeric_limits<std::int32_t>::max() ? counter + 1 : counter;
}

enum class Test { Whole, Prefix };

struct Command {
  std::string_view word;
  Test test;
  void (*action)(Controller& form, const Bytes& text);
};

void Send(Controller& form, const Bytes& consoleText) {
  form.ControlSocket().SendConsoleText(consoleText);
}

// KEY and PATH: the setting takes the value, its edit shows it (the edit's change handler
// may save it already), the reply goes out, and then the settings are saved.
void SetSavedSetting(Controller& form, Bytes Controller::*setting, TextField Controller::*edit,
                     Bytes (*reply)(const Bytes&), const Bytes& text) {
  form.*setting = ValueAfter(text, '=');
  (form.*edit).SetText(form.*setting);
  Send(form, reply(form.*setting));
  form.SaveSettings();
}

constexpr Command kCommands[] = {
    {"CLIPB", Test::Prefix, [](Controller& form, const Bytes&) { form.CopyPacketPrefix(); }},
    {"ALARM", Test::Prefix,
     [](Controller& form, const Bytes& text) {
       const TimeLocale& locale = form.Environment().timeLocale;
       form.AlarmTime = ReadTimeOfDay(ValueAfter(text, '-'), locale);
       Send(form, AlarmSetMessage(TimeText(form.AlarmTime, locale)));
       form.alarmTimer.SetEnabled(true);
       form.AlarmRepeatsLeft = 5;
     }},
    {"TIME", Test::Whole,
     [](Controller& form, const Bytes&) {
       const ControllerEnvironment& env = form.Environment();
       Send(form, TimeMessage(TimeText(env.clock.LocalMsSinceMidnight(), env.timeLocale)));
     }},
    {"STATUS", Test::Whole,
     [](Controller& form, const Bytes&) {
       Send(form, form.Recording ? RecordingStatusMessage()
                                 : IdleStatusMessage(form.KeyName, form.PathName, form.FileName));
     }},
    {"RESET", Test::Whole,
     [](Controller& form, const Bytes&) {
       form.DemoCounter = 0;
       Send(form, CounterMessage(form.CounterText()));
     }},
    {"INCREMENT", Test::Whole,
     [](Controller& form, const Bytes&) {
       form.DemoCounter = Incremented(form.DemoCounter);
       form.WriteRecordScript();
     }},
    {"PLUS", Test::Whole,
     [](Controller& form, const Bytes&) {
       form.DemoCounter = Incremented(form.DemoCounter);
       Send(form, CounterMessage(form.CounterText()));
       form.WriteRecordScript();
       form.WriteStopScript();
     }},
    {"MINUS", Test::Whole,
     [](Controller& form, const Bytes&) {
       if (form.DemoCounter > 0) --form.DemoCounter;
       Send(form, CounterMessage(form.CounterText()));
       form.WriteRecordScript();
       form.WriteStopScript();
     }},
    {"KEY", Test::Prefix,
     [](Controller& form, const Bytes& text) {
       SetSavedSetting(form, &Controller::KeyName, &Controller::keyEdit, KeyMessage, text);
     }},
    {"PATH", Test::Prefix,
     [](Controller& form, const Bytes& text) {
       SetSavedSetting(form, &Controller::PathName, &Controller::demoPathEdit, PathMessage, text);
     }},
    {"NAME", Test::Prefix,
     [](Controller& form, const Bytes& text) {
       form.FileName = ValueAfter(text, '=');
       form.fileNameEdit.SetText(form.FileName);
       Send(form, FileNameMessage(form.FileName));
       form.ExecuteCommand("PREPARE");
     }},
    {"PREPARE", Test::Whole,
     [](Controller& form, const Bytes&) {
       form.WriteRecordScript();
       form.WriteStopScript();
       Send(form, PreparedMessage(form.FileName, form.CounterText()));
     }},
    {"START", Test::Whole,
     [](Controller& form, const Bytes&) {
       form.Recording = true;
       form.heartbeatTimer.SetEnabled(true);
     }},
    {"STOP", Test::Whole,
     [](Controller& form, const Bytes&) {
       form.Recording = false;
       form.heartbeatTimer.SetEnabled(false);
     }},
};

bool Matches(const Bytes& matchingForm, const Command& command) {
  if (command.test == Test::Whole) return matchingForm == command.word;
  return std::string_view(matchingForm).substr(0, command.word.size()) == command.word;
}

}  // namespace

// Every test is made for every text: the tests do not exclude one another, and no action
// changes the text that the later tests read.
void Controller::ExecuteCommand(Bytes text) {
  const Bytes matchingForm = MatchingForm(text);
  for (const Command& command : kCommands) {
    if (Matches(matchingForm, command)) command.action(*this, text);
  }
}

void Controller::OnDatagramReady() {
  std::optional<Bytes> text = ControlSocket().ReceiveCommand();
  if (!text) return;  // dropped: nothing to report
  ExecuteCommand(std::move(*text));
}

void Controller::CopyPacketPrefix() { env_.clipboard.SetText(kPacketPrefix); }

}  // namespace rlwt
