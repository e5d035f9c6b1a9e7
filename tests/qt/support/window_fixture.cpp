#include "tests/qt/support/window_fixture.h"

#include <QTest>

namespace rlwt::test {

void WindowFixture::MakeWindow() {
  window = std::make_unique<ControlWindow>([this] { return dir.file("reelwright"); });
}

void WindowFixture::StartUp() {
  MakeWindow();
  Form().ReadSettings();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

}  // namespace rlwt::test
