#include "tests/support/controller_fixture.h"

namespace rlwt::test {

void ControllerFixture::MakeForm(TimeLocale locale) {
  form = std::make_unique<Controller>(ControllerEnvironment{
      loop, loop, clipboard, errors, locale, [this] { return ExeFileName(); }, endpoint});
}

void ControllerFixture::StartUp(TimeLocale locale) {
  MakeForm(locale);
  form->ReadSettings();
  form->Show();
}

void ControllerFixture::Receive(const std::string& commandText) {
  SendCommand(commandText, form->Environment().endpoint.listenPort);
  loop.PumpSockets();
}

}  // namespace rlwt::test
