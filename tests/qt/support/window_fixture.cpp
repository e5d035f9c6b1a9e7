#include "tests/qt/support/window_fixture.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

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

// The window's menu waits in its own event loop, so what happens while it is up is queued
// before the click.
bool WindowFixture::RightClick(QPoint at, const std::function<void(QMenu&)>& inMenu) {
  bool opened = false;
  bool looked = false;
  QTimer::singleShot(0, [&] {
    looked = true;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    opened = true;
    inMenu(*menu);
    if (menu->isVisible()) menu->close();
  });
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_TRUE(QTest::qWaitFor([&] { return looked; })) << "the queued look at the menu never ran";
  return opened;
}

}  // namespace rlwt::test
