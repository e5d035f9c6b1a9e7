// The Qt suites share one QApplication on Qt's offscreen platform: no display is needed,
// and the screen is the same 96 pixels per inch everywhere.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // The suites close windows; that must not end the loops that later tests run.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
