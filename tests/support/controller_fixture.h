#pragma once
// A Controller on the deterministic backend: virtual clock, fake clipboard and error box,
// the executable "installed" in a temporary folder, and a real console socket on 27001.
// Suites run in a private network namespace, so the real ports are free.
#include <gtest/gtest.h>

#include <memory>

#include "core/controller.h"
#include "tests/support/console_listener.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_loop.h"

namespace rlwt::test {

class ControllerFixture : public ::testing::Test {
 protected:
  // The controller is made by MakeController, so a test can prepare files before start-up.
  void MakeController(TimeLocale locale = {});
  // Start-up as the program runs it: the controller, the settings read, the first show.
  void StartUp(TimeLocale locale = {});
  // A datagram through the real socket, then the read notification.
  void Receive(const std::string& commandText);

  std::string ExeFileName() const { return dir.file("reelwright"); }
  std::string SettingsFile() const { return dir.file("rlwt.ini"); }

  EndpointConfig endpoint;  // the real ports: suites run in a private network namespace
  TempDir dir;
  VirtualLoop loop{12 * 3'600'000};  // noon
  FakeClipboard clipboard;
  RecordingErrorBox errors;
  ConsoleListener console;
  std::unique_ptr<Controller> controller;
};

}  // namespace rlwt::test
