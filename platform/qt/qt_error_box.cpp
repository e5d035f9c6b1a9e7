/*
 * Shows each error as a modal stop box, or writes it as one "title: message" line to standard
 * error when that is switched on or too many boxes wait. PlatformShowsWindows tells whether Qt's
 * current platform draws anything visible.
 */
#include "platform/qt/qt_error_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

#include "platform/qt/qt_text.h"

namespace rlwt {

namespace {

void WriteLine(const Bytes& title, const Bytes& message) {
  const Bytes line = title + ": " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void QtErrorBox::Open(const Bytes& title, const Bytes& message) {
  if (writeToStandardError_) {
    WriteLine(title, message);
    return;
  }
  // A widget that holds the mouse would keep the box from getting the user's click.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  QMessageBox box(QMessageBox::Critical, DisplayText(title), DisplayText(message), QMessageBox::Ok);
  // Plain text, so markup in a message is shown as written.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtErrorBox::Overflow(const Bytes& title, const Bytes& message) { WriteLine(title, message); }

bool PlatformShowsWindows() {
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

}  // namespace rlwt
