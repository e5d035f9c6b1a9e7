#include "tests/support/controller_fixture.h"

namespace rlwt::test {

void FormFixture::MakeForm(TimeLocale locale) {
  form = std::make_unique<TControlForm>(FormEnvironment{
      loop, loop, clipboard, errors, locale, [this] { return ExeFileName(); }, endpoint});
}

void FormFixture::StartUp(TimeLocale locale) {
  MakeForm(locale);
  form->ReadSettings();
  form->Show();
}

void FormFixture::Receive(const std::string& commandText) {
  SendCommand(commandText, form->Environment().endpoint.listenPort);
  loop.PumpSockets();
}

}  // namespace rlwt::test
