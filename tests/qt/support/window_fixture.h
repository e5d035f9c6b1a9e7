#pragma once
// The real control window on Qt's offscreen platform, its executable "installed" in a
// temporary folder, with a real console socket on 27001 and every error box noted and
// dismissed. Suites run in a private network namespace, so the real ports are free.
#include <gtest/gtest.h>

#include <QPoint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/qt/support/message_boxes.h"
#include "tests/support/console_listener.h"
#include "tests/support/temp_dir.h"
#include "ui/qt/control_window.h"

class QMenu;

namespace rlwt::test {

inline constexpr const char* kEditNames[] = {"keyEdit", "demoPathEdit", "fileNameEdit",
                                             "id1PathEdit"};

class WindowFixture : public ::testing::Test {
 protected:
  // Made on demand, so a test can prepare files before start-up. Hidden until shown.
  void MakeWindow();
  // Start-up as the program runs it: the window, the settings read, the first show.
  void StartUp();

  template <class Widget>
  Widget& Child(const char* name) const {
    auto* widget = window->findChild<Widget*>(name);
    if (!widget) throw std::runtime_error(std::string("the window has no widget ") + name);
    return *widget;
  }
  Controller& Logic() const { return window->Logic(); }
  // A right click at a point of the window, as the mouse gives it to the widget there. While
  // the menu it opens is up, inMenu runs with it; the menu is closed after, unless inMenu
  // chose an item. False when no menu opened.
  bool RightClick(QPoint at, const std::function<void(QMenu&)>& inMenu);
  std::string SettingsFile() const { return dir.file("rlwt.ini"); }
  // The box text for a failed write of the settings file.
  std::string UnableToWrite() const { return "Unable to write to " + SettingsFile() + "."; }

  TempDir dir;
  ConsoleListener console;
  MessageBoxCloser boxes;
  std::unique_ptr<ControlWindow> window;
};

}  // namespace rlwt::test
