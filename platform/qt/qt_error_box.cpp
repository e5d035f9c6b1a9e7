#include "platform/qt/qt_error_box.h"

#include <QMessageBox>
#include <QWidget>
#include <iostream>

#include "platform/qt/qt_text.h"

namespace rlwt {

void QtErrorBox::Show(const Bytes& title, const Bytes& message) {
  if (writeToStandardError_) {
    std::cerr << title << ": " << message << std::endl;
    return;
  }
  // A widget that holds the mouse would keep the box from getting the user's click.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  QMessageBox box(QMessageBox::Critical, DisplayText(title), DisplayText(message), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace rlwt
