// The whole road of one control datagram on the deterministic backend: the bytes go through
// a real socket to the open listener of a freshly started window, are received, interpreted
// and answered, with the settings file and the scripts in a temporary folder; then a minute
// of virtual time lets the alarm and the heartbeat run. Whatever the bytes, every reply is a
// well-formed PrintPacket, the only errors shown are a time ALARM could not read and a value
// the game would misread, the settings file holds what the window holds, and a script that
// was written is the script of the current values, with no temporary file left behind.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "fuzz/fuzz_check.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "scripts/recording_scripts.h"
#include "tests/support/console_listener.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_loop.h"

namespace {

using rlwt::Bytes;
using rlwt::fuzz::Require;
using rlwt::test::Exists;
using rlwt::test::ListDir;
using rlwt::test::ReadFile;

constexpr std::int64_t kNoon = 12 * 3'600'000;
constexpr std::int64_t kAfterwards = 60'000;
constexpr std::size_t kLargestDatagram = 65'507;  // over IPv4

// What outlives one input: the folder and the console's socket.
struct Installation {
  rlwt::test::TempDir dir;
  rlwt::test::ConsoleListener console;
  Bytes exeFileName = dir.file("reelwright");
  Bytes settingsFile = dir.file("rlwt.ini");
  Bytes id1Path = dir.file("id1/");

  Installation() { Require(::mkdir(id1Path.c_str(), 0755) == 0, "the id1 folder is made"); }

  // The settings a player has, and no scripts yet.
  void Reset() const {
    rlwt::test::WriteFile(
        settingsFile,
        "[Settings]\r\nKeyName=space\r\nPathName=demos/\r\nID1Path=" + id1Path + "\r\n");
    for (const char* script : {rlwt::kRecordScriptName, rlwt::kStopScriptName}) {
      std::remove((id1Path + script).c_str());
    }
  }
};

void CheckPrintPacket(const std::string& packet) {
  Require(packet.size() >= 6 && packet.size() <= 256, "a PrintPacket is 6 to 256 bytes");
  Require(packet.compare(0, 5, "\xFF\xFF\xFF\xFFn") == 0, "a PrintPacket's header");
  Require(packet.find('\0') == packet.size() - 1, "a PrintPacket ends at its only zero byte");
}

// The script values of the moment.
rlwt::ScriptValues ScriptValuesOf(const rlwt::Controller& controller) {
  return {controller.Settings().keyName, controller.Settings().pathName,
          controller.Settings().fileName, rlwt::ZeroPadded(controller.DemoCounter(), 4)};
}

// Why the scripts refuse the values; empty when the game reads them right.
Bytes Refusal(const rlwt::ScriptValues& values) {
  try {
    rlwt::CheckScriptValues(values);
    return {};
  } catch (const rlwt::ScriptValueError& refusal) {
    return refusal.what();
  }
}

// ALARM's refusal and the scripts' are the failures that bytes alone can cause.
void CheckErrorMessage(const Bytes& message, const Bytes& refusal) {
  const Bytes tail = "' is not a valid time.";
  Require((message.size() >= 1 + tail.size() && message.front() == '\'' &&
           message.compare(message.size() - tail.size(), tail.size(), tail) == 0) ||
              (!refusal.empty() && message == rlwt::ErrorBoxText(refusal)),
          "only an unreadable time or a refused value is shown, not: " + message);
}

void CheckFiles(const Installation& site, rlwt::Controller& controller) {
  const char* keys[] = {"KeyName", "PathName", "ID1Path"};
  const Bytes* values[] = {&controller.Settings().keyName, &controller.Settings().pathName,
                           &controller.Settings().id1Path};
  for (int i = 0; i < 3; ++i) {
    Require(rlwt::ReadProfileString(site.settingsFile, "Settings", keys[i], "\x01") == *values[i],
            std::string("rlwt.ini holds the window's ") + keys[i]);
  }
  const rlwt::ScriptValues scriptValues = ScriptValuesOf(controller);
  const bool refused = !Refusal(scriptValues).empty();
  const struct {
    const char* name;
    Bytes text;
  } scripts[] = {{rlwt::kRecordScriptName, rlwt::RecordScriptText(scriptValues)},
                 {rlwt::kStopScriptName, rlwt::StopScriptText(scriptValues)}};
  for (const auto& script : scripts) {
    const Bytes fileName = site.id1Path + script.name;
    Require(!Exists(fileName) || (!refused && ReadFile(fileName) == script.text),
            std::string(script.name) +
                " is the script of the current values, which the game reads right");
  }
  for (const std::string& name : ListDir(site.id1Path)) {
    Require(name == rlwt::kRecordScriptName || name == rlwt::kStopScriptName,
            "nothing but the scripts in id1: " + name);
  }
  Require(ListDir(site.dir.path()) == std::vector<std::string>{"id1", "rlwt.ini"},
          "nothing but id1 and rlwt.ini beside the program");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargestDatagram) return 0;
  static Installation site;
  site.Reset();
  rlwt::VirtualLoop loop(kNoon);
  rlwt::test::FakeClipboard clipboard;
  rlwt::test::RecordingErrorBox errors;
  auto controller = std::make_unique<rlwt::Controller>(rlwt::ControllerEnvironment{
      loop, loop, clipboard, errors, {}, rlwt::ProgramFilesBeside(site.exeFileName), {}});
  controller->LoadSettings();
  controller->Show();
  controller->listenOnButton.Click();
  Require(errors.shown().empty() && controller->listenOffButton.Enabled(),
          "the window starts listening");
  site.console.DrainPackets();

  rlwt::test::SendRaw(Bytes(reinterpret_cast<const char*>(data), size));
  loop.PumpSockets();
  loop.Advance(kAfterwards);

  for (const std::string& packet : site.console.DrainPackets()) CheckPrintPacket(packet);
  const Bytes refusal = Refusal(ScriptValuesOf(*controller));
  for (const Bytes& message : errors.messages()) CheckErrorMessage(message, refusal);
  Require(clipboard.text() == rlwt::kPacketPrefix, "the clipboard holds the packet prefix");
  CheckFiles(site, *controller);
  return 0;
}
