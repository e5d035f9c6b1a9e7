#include "tests/qt/support/window_fixture.h"

#include <QTest>

namespace rlwt::test {

void WindowFixture::MakeWindow() {
  window = std::make_unique<ControlWindow>(ProgramFilesBeside(dir.file("reelwright")));
}

void WindowFixture::StartUp() {
  MakeWindow();
  Logic().LoadSettings();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

}  // namespace rlwt::test
