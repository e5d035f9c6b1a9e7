/*
 * Builds the controller from the fixture's loop, fakes and endpoint; StartUp then loads settings
 * before the first Show, and Receive sends one command and pumps the sockets.
 */
#include "tests/support/controller_fixture.h"

namespace rlwt::test {

void ControllerFixture::MakeController(TimeLocale locale) {
  controller = std::make_unique<Controller>(ControllerEnvironment{
      loop, loop, clipboard, errors, locale, ProgramFilesBeside(ExeFileName()), endpoint});
}

void ControllerFixture::StartUp(TimeLocale locale) {
  MakeController(locale);
  controller->LoadSettings();
  controller->Show();
}

void ControllerFixture::Receive(const std::string& commandText) {
  SendCommand(commandText, endpoint.listenPort);
  loop.PumpSockets();
}

}  // namespace rlwt::test
